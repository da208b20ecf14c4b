// The files of the register's keys: the keyboard, the direct keys and the auto keys,
// registered by class name.
#include "engine/ecrregistry.h"
#include "registers/sharp410/programming/autokey.h"
#include "registers/sharp410/programming/directkey.h"
#include "registers/sharp410/programming/keyboard.h"

void RegisterSharp410KeyFiles()
{
    EcrPrgClasses().add<tEcrPrgSharp410Keyboard>();
    EcrPrgClasses().add<tEcrPrgSharp410Keyboard2A>();
    EcrPrgClasses().add<tEcrPrgSharp420Keyboard>();
    EcrPrgClasses().add<tEcrPrgSharp420Keyboard2A>();
    EcrPrgClasses().add<tEcrPrgSharp410DirectKey>();
    EcrPrgClasses().add<tEcrPrgSharp410DirectKey2A>();
    EcrPrgClasses().add<tEcrPrgSharp420DirectKey>();
    EcrPrgClasses().add<tEcrPrgSharp420DirectKey2A>();
    EcrPrgClasses().add<tEcrPrgSharp410AutoKey>();
    EcrPrgClasses().add<tEcrPrgSharp420AutoKey>();
}
