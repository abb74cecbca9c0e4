#pragma once
// Web pages the game opens for the player: the store page of the rating panel and the privacy
// policy of the consent panel. Only an https:// address without spaces or control characters is
// opened, and it goes to the desktop's own opener (never through a shell); anything else is
// refused with a log line. Tests install a recorder in place of the opener.
//
// Lifecycle: process-wide; SetOpener(nullptr) puts the desktop's opener back.

#include <string>

#include "engine/core/Result.h"

namespace sky
{
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    virtual Status Open(const std::string& url) = 0;
};

namespace ExternalLinks
{
// Whether the address may be opened: https://, a host, no spaces or control characters.
bool IsOpenable(const std::string& url);
// Opens it when it may be opened; fails (and logs) otherwise.
Status OpenHttps(const std::string& url);
void SetOpener(LinkOpener* opener);
} // namespace ExternalLinks
} // namespace sky
