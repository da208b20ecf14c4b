#pragma once
// A block the register sent, as the Sharp serial module keeps it in the work file, for tests
// and benches that feed a decoder: STX, the sequence digit "1", the text, the check characters
// and CR. The check is "00" rather than the text's own: the module checked the block before it
// kept it, and nothing after it checks again.
#include "protocols/sharp/sharpframe.h"

inline QByteArray SharpReceivedBlock(const QByteArray& text)
{
    return sharp::STX + QByteArray("1") + text + "00" + sharp::CR;
}
