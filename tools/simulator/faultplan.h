#pragma once

namespace sim {

// Faults a simulated register commits, counted in replies: every Link::send() is one reply,
// numbered from 1 over the simulator's whole life (a reconnect does not start again).
struct FaultPlan {
    int dropAfterReply = 0;  // the line drops right after this reply goes out; 0: never
    int silentFromReply = 0; // from this reply on nothing goes out ...; 0: never
    int silentReplies = 0;   // ... for this many replies; 0: for good
    int corruptReply = 0;    // this reply goes out with one byte changed (XOR 0x01); 0: never
    int corruptOffset = 1;   // which byte; negative counts from the end (-1: the last)
    int naks = 0;            // the dialect refuses this many requests it would have accepted
    int splitBytes = 0;      // every reply goes out in writes of this many bytes; 0: whole
    int lateFromReply = 0;   // from this reply on ...; 0: never
    int lateReplies = 0;     // ... this many replies go out `lateTicks` late (a busy register),
    int lateTicks = 0;       // and what follows them waits its turn, a tick after the one before

    bool delays(int reply) const
    {
        return lateFromReply > 0 && reply >= lateFromReply && reply < lateFromReply + lateReplies;
    }

    bool silences(int reply) const
    {
        return silentFromReply > 0 && reply >= silentFromReply
               && (silentReplies == 0 || reply < silentFromReply + silentReplies);
    }
};

} // namespace sim
