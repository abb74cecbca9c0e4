/*
 * Decides which web addresses may be opened, and holds the replaceable link opener and network
 * answer behind two process-wide pointers. OpenHttps checks an address with IsOpenable, then
 * passes it to the installed opener or, when there is none, to the desktop's;
 * Connectivity::Reachable chooses its answerer the same way. Neither pointer owns its object, so
 * an installed one must stay alive until it is replaced.
 */
#include "ads/ExternalLinks.h"

#include "ads/Connectivity.h"
#include "analytics/RemoteSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace sky
{
namespace
{
class DesktopOpener : public LinkOpener
{
public:
    Status Open(const std::string& url) override { return Platform::OpenUrl(url); }
};
DesktopOpener g_Desktop;
LinkOpener* g_Opener = nullptr;

class SettingsConnectivity : public Connectivity
{
public:
    bool IsReachable() override { return RemoteSettings::PeekBool("online"); }
};
SettingsConnectivity g_Settings;
Connectivity* g_Connectivity = nullptr;
} // namespace

bool Connectivity::Reachable() { return (g_Connectivity ? g_Connectivity : &g_Settings)->IsReachable(); }
void Connectivity::Install(Connectivity* connectivity) { g_Connectivity = connectivity; }

namespace ExternalLinks
{
bool IsOpenable(const std::string& url)
{
    static const std::string scheme = "https://";
    // The match is case-sensitive, and the length test guarantees that the character after the
    // 8-character prefix exists for the host check below.
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0 || url.size() > 2048)
        return false;
    if (url[scheme.size()] == '/' || url[scheme.size()] == '.')
        return false;
    // Unsigned, so that bytes from 0x80 up do not turn negative and fail the <= 0x20 test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\')
            return false;
    return true;
}

Status OpenHttps(const std::string& url)
{
    if (!IsOpenable(url))
    {
        Debug::LogWarning("links: not opening \"" + Log::Printable(url) + "\": only https:// addresses are opened");
        return Fail("not an https:// address: " + url);
    }
    Status s = (g_Opener ? g_Opener : &g_Desktop)->Open(url);
    if (!s)
        Debug::LogWarning("links: " + s.Error());
    else
        Debug::Log("links: opened " + url);
    return s;
}

void SetOpener(LinkOpener* opener) { g_Opener = opener; }
} // namespace ExternalLinks
} // namespace sky
