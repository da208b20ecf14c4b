#pragma once
// A conversation of the Sharp module (status check, save, send, read, consolidation, RJE):
// the shared transition table shape with the counters each conversation keeps for itself.
#include "engine/commconversation.h"

#include <QtGlobal>

class SharpConversation : public tCommConversation {
public:
    bool pump = true;           // queued events go through before each step
    quint8 seq = 0;             // the digit of the next command or data block
    int naks = 0;               // NAKs in a row while a block is awaited or sent
    int enqs = 0;               // ENQ polls in a row without a block
    int repeats = 0;            // blocks the register sent again, in a row
    int logOnRetries = 0;       // log-on frames repeated; an ACK starts them again
    int commandRepeats = 0;     // the command repeated; kept across log-ons
    // a file coming in
    bool fileAlloc = false;     // the file-allocation file: every block after the first is the last
    bool lastBlockSeen = false;
    int lastBlockSeq = -1;      // the register's digit of the last block stored
};
