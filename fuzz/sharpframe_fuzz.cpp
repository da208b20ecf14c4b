// A received Sharp packet: parsed, and a good one written again reads the same.
#include "fuzz/fuzztarget.h"
#include "protocols/sharp/sharpframe.h"

// Checksums the raw input whatever its status, then sends only a Good block's body back through
// dataBlock and parseBlock.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray packet = fuzz::bytes(data, size);
    const sharp::ReceivedBlock block = sharp::parseBlock(packet);
    const QByteArray check = sharp::SharpBlockChecksum(packet);
    // An empty packet must give an empty check, not two characters.
    fuzz::require(packet.isEmpty() ? check.isEmpty() : check.size() == 2, "two check characters");
    if (block.status == sharp::ReceivedBlock::Status::Good) {
        // Status and body are compared, not packet bytes, so the rewritten framing may differ.
        const sharp::ReceivedBlock again = sharp::parseBlock(sharp::dataBlock(block.body));
        fuzz::require(again.status == sharp::ReceivedBlock::Status::Good && again.body == block.body,
                      "a good block written again reads the same");
    }
    return 0;
}
