// A settings file as another program left it: every name it lists can be looked up, a load
// and a save leave its bytes as they were, a written key reads back, and a save of it read
// again saves the same bytes.
#include "fuzz/fuzztarget.h"
#include "platform/ini/inifile.h"

#include <QFile>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::scratchFile(QStringLiteral("fuzz.ini"), data, size);
    QByteArray saved;
    for (int round = 0; round < 2; ++round) {
        try {
            platform::IniFile ini(path);
            for (const QString& section : ini.sections()) {
                fuzz::require(ini.sectionExists(section), "a listed section exists");
                for (const QString& key : ini.keys(section))
                    fuzz::require(ini.keyExists(section, key), "a listed key exists");
            }
            if (round == 0) {
                ini.save();
                fuzz::require(contents(path) == fuzz::bytes(data, size), "a load and a save change nothing");
            }
            ini.writeString(QStringLiteral("Fuzz"), QStringLiteral("Round"), QStringLiteral("1"));
            ini.save();
            fuzz::require(platform::IniFile(path).readString(QStringLiteral("Fuzz"), QStringLiteral("Round")) == QLatin1String("1"),
                          "a written key reads back");
        } catch (const platform::IniError&) {
            return 0;
        }
        if (round == 1)
            fuzz::require(contents(path) == saved, "a saved file saves again the same");
        saved = contents(path);
    }
    return 0;
}
