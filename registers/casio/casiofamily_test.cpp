/*
 * Checks what the Casio brand says about itself and what registering the family makes available.
 * The first test reads model names from a bare tEcrCasio, then registers the family and creates a
 * sample of program classes by name. The second needs no registration, as it asks the brand and
 * the 8500 model directly for their communication modules.
 */
#include "registers/casio/casiofamily.h"
#include "registers/casio/tecrcasio.h"

#include "engine/ecrregistry.h"
#include "protocols/casio/tdmcommcasio.h"
#include "protocols/casio/tdmcommcasio8500.h"
#include "registers/casio8500/tecrcasio8500.h"

#include <gtest/gtest.h>

TEST(CasioFamily, NamesItsModelsAndRegistersItsFiles)
{
    const tEcrCasio brand;
    EXPECT_EQ(brand.ModelCount(), 2);
    EXPECT_EQ(brand.ModelName(0), "TK 6500");
    EXPECT_EQ(brand.ModelName(1), "TE 8500");
    // With two models the valid indexes are 0 and 1, so 2 is the first one past the end and -1 the
    // first below.
    EXPECT_EQ(brand.ModelName(2), "Unknown");
    EXPECT_EQ(brand.ModelName(-1), "Unknown");

    RegisterCasioFamily();
    for (const char* name : {"tEcrPrgCasio8500Allocations", "tEcrPrgCasio8500Dept", "tEcrPrgCasio8500DeptAppend",
                             "tEcrPrgCasio8500DeptChangesOnly", "tEcrPrgCasio8500GeneralProgram",
                             "tEcrPrgCasio8500FixedTotalizer", "tEcrPrgCasio8500Group", "tEcrPrgCasio8500OrderChar",
                             "tEcrPrgCasio8500ArrangeTable1", "tEcrPrgCasio8500ArrangeTable5"}) {
        const auto prg = EcrPrgClasses().create(QLatin1String(name));
        // Stops the test here, since the next check goes through the pointer.
        ASSERT_TRUE(prg) << name;
        EXPECT_EQ(prg->ClassName(), QLatin1String(name));
    }
}

// A Casio machine of no particular model talks through the brand's module, the Casio 6500's;
// the Casio 8500 model keeps its own; the line is serial whatever the TCP/IP switch says.
TEST(CasioFamily, TheBrandCreatesItsModule)
{
    tEcrCasio brand;
    EXPECT_FALSE(brand.SupportsTcpIp());
    for (bool useTcpIp : {false, true}) {
        SCOPED_TRACE(useTcpIp);
        std::unique_ptr<TdmCommBase> module(brand.CreateCommModule(nullptr, useTcpIp));
        EXPECT_NE(dynamic_cast<TdmCommCasio*>(module.get()), nullptr);
        // The temporary model is gone when this statement ends, while the module lives on for the
        // cast below.
        std::unique_ptr<TdmCommBase> model(tEcrCasio8500().CreateCommModule(nullptr, useTcpIp));
        EXPECT_NE(dynamic_cast<TdmCommCasio8500*>(model.get()), nullptr);
    }
}
