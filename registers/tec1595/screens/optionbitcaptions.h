#pragma once
// What each switch of the TEC 1595's three switch files means on the register, as the
// option-bit screens label their eight check boxes: the system options (1 to 50), the key
// status of the function keys (1 to 50) and the EFT key status of the media keys (1 to 15).
// A switch the register leaves unused, or an entry past the file's list, reads "Vacant".
#include <QString>

namespace tec1595screens {

QString SystemOptionCaption(int option, int bit);
QString KeyStatusCaption(int key, int bit);
QString EftKeyStatusCaption(int key, int bit);

}  // namespace tec1595screens
