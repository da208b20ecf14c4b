#include "registers/sharp600/programming/functiontext.h"

#include "engine/ecrregistry.h"

namespace {

constexpr FieldSpec kFunctionTextFields[] = {
    field::PcOnly("FunctionNumber", FieldType::Integer).key(),
    field::Hex("Label", 0, 2),
    field::Text("Description", 2, 8),
    field::PcOnly("Default", FieldType::String, 8),
};
constexpr IndexSpec kFunctionTextIndexes[] = {{"", "FunctionNumber", IndexOption::Primary}};

// 144 records a binary block; in text form 992 characters hold 49.
constexpr FileSpec functionTextSpec(const char* className)
{
    return {.className = className,
            .prgName = "Function Text",
            .layout = {kFunctionTextFields, kFunctionTextIndexes, 10},
            .recordsPerBlock = 144,
            .fileNumber = 162,
            .capabilities = 0,
            .defaultsPerRecord = false};
}
constexpr FileSpec kFunctionText600 = functionTextSpec("tEcrPrgSharp600FunctionText");
constexpr FileSpec kFunctionText700 = functionTextSpec("tEcrPrgSharp700FunctionText");

}  // namespace

const FileSpec* tEcrPrgSharp600FunctionText::Spec() const
{
    return &kFunctionText600;
}

const FileSpec* tEcrPrgSharp700FunctionText::Spec() const
{
    return &kFunctionText700;
}

void RegisterSharp600FunctionTextClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600FunctionText>();
    EcrPrgClasses().add<tEcrPrgSharp700FunctionText>();
}
