#pragma once
// Whether the device can reach the network: the one question the connectivity watchdog and
// the "no advert" events ask. The game's own answer comes from the remote settings' "online"
// (true unless the file says otherwise; the file is looked at again at each question, so a
// tester can take the device off line and back while the game runs). Tests install their own.
//
// Lifecycle: process-wide; Install(nullptr) puts the game's answer back.

namespace sky
{
class Connectivity
{
public:
    virtual ~Connectivity() = default;
    virtual bool IsReachable() = 0;

    static bool Reachable();
    static void Install(Connectivity* connectivity);
};
} // namespace sky
