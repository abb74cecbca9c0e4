/*
 * Acts as an ad network whose load results come from the remote settings and whose adverts are
 * drawn by HouseAdScreen. Each format's slot goes from Empty through Loading to Ready: Load starts
 * it, Update counts it down, and a full-screen show empties it again, while the banner and MREC
 * stay Ready and are just shown or hidden. Update must be called regularly, because it also runs
 * the functions queued with Later.
 */
#include "ads/HouseAdNetwork.h"

#include <algorithm>

#include "ads/HouseAdScreen.h"
#include "analytics/RemoteSettings.h"
#include "engine/core/Log.h"

namespace sky
{
namespace
{
const char* SettingName(AdFormat format)
{
    switch (format)
    {
    case AdFormat::Banner: return "banner";
    case AdFormat::MREC: return "mrec";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "appOpen";
    default: return "native";
    }
}

bool IsView(AdFormat format) { return format == AdFormat::Banner || format == AdFormat::MREC; }
} // namespace

HouseAdNetwork::HouseAdNetwork(std::string label, std::string section, std::vector<AdFormat> formats)
    : m_Label(std::move(label)), m_Section(std::move(section)), m_Formats(std::move(formats))
{
}

void HouseAdNetwork::Initialise(std::function<void()> done) { Later(std::move(done)); }

bool HouseAdNetwork::InConsentRegion() const { return RemoteSettings::GetBool("houseAds.consentRegion"); }

bool HouseAdNetwork::Supports(AdFormat format) const
{
    return std::find(m_Formats.begin(), m_Formats.end(), format) != m_Formats.end();
}

void HouseAdNetwork::Load(AdFormat format)
{
    if (!Supports(format))
        return;
    Slot& s = SlotOf(format);
    // Repeated requests therefore neither restart a countdown nor discard a ready advert.
    if (s.state != Slot::State::Empty)
        return;
    const std::string base = "houseAds." + m_Section + ".";
    std::string fill = RemoteSettings::GetString(base + SettingName(format));
    if (fill != "ready" && fill != "none" && fill != "fail")
    {
        Debug::LogWarning("house ads: " + base + SettingName(format) + " is \"" + fill +
                          "\" (expected ready, none or fail); taken as ready");
        fill = "ready";
    }
    s.state = Slot::State::Loading;
    // With "none" the slot stays in Loading without any callback, and further Load calls return
    // early. With "fail" it counts down like a good load and then reports loadFailed.
    s.answers = fill != "none";
    s.fails = fill == "fail";
    // A setting of 900 becomes 600 and -3 becomes 0; even 0 is answered by Update, not inside this
    // call.
    s.remaining = std::clamp(static_cast<float>(RemoteSettings::GetDouble(base + "loadSeconds")), 0.0f, 600.0f);
}

bool HouseAdNetwork::IsReady(AdFormat format) const
{
    return Supports(format) && SlotOf(format).state == Slot::State::Ready;
}

AdImpression HouseAdNetwork::Impression(AdFormat format) const
{
    AdImpression i;
    i.format = format;
    i.networkName = m_Label;
    i.adUnitId = m_Label + "-" + SettingName(format);
    i.revenue = 0;
    return i;
}

void HouseAdNetwork::ShowView(AdFormat format)
{
    Slot& s = SlotOf(format);
    HouseAdScreen* screen = HouseAdScreen::Existing();
    // An already visible view stops here, so a repeated Show reports no second impression.
    if (!screen || s.viewShown)
        return;
    screen->ShowView(format, true);
    s.viewShown = true;
    AdImpression i = Impression(format);
    Later([this, i] {
        if (m_Listener.revenuePaid)
            m_Listener.revenuePaid(i);
    });
}

void HouseAdNetwork::Show(AdFormat format, const std::string& placement)
{
    Slot& s = SlotOf(format);
    if (IsView(format))
    {
        // The wish is remembered, so a view requested before it has loaded appears once Update
        // makes it Ready.
        s.viewWanted = true;
        if (s.state == Slot::State::Ready)
            ShowView(format);
        else
            Load(format);
        return;
    }
    // Failures are queued, so displayFailed runs after Show has returned to its caller.
    auto fail = [this, format](std::string why) {
        Later([this, format, why] {
            if (m_Listener.displayFailed)
                m_Listener.displayFailed(format, why);
        });
    };
    if (s.state != Slot::State::Ready)
        return fail("no advert loaded");
    HouseAdScreen* screen = HouseAdScreen::Existing();
    if (!screen)
        return fail("nothing to draw house adverts on");
    HouseAdScreen::End end;
    end.earned = [this, format] {
        if (m_Listener.rewardReceived)
            m_Listener.rewardReceived(format);
    };
    end.closed = [this, format] {
        if (m_Listener.hidden)
            m_Listener.hidden(format);
    };
    // The slot is emptied only once the screen accepts; a refused advert stays Ready for the next
    // try.
    if (!screen->Open(format, m_Label, std::move(end)))
        return fail("another advert is showing");
    s.state = Slot::State::Empty;
    Debug::Log("house ads: " + m_Label + " shows " + SettingName(format) +
               (placement.empty() ? "" : " at " + placement));
    AdImpression i = Impression(format);
    Later([this, i] {
        if (m_Listener.revenuePaid)
            m_Listener.revenuePaid(i);
    });
}

void HouseAdNetwork::Hide(AdFormat format)
{
    if (!IsView(format))
        return;
    Slot& s = SlotOf(format);
    // Cleared even when nothing is visible, so that a load still running does not bring the view
    // up afterwards.
    s.viewWanted = false;
    if (!s.viewShown)
        return;
    s.viewShown = false;
    if (HouseAdScreen* screen = HouseAdScreen::Existing())
        screen->ShowView(format, false);
}

void HouseAdNetwork::Update(float realSeconds)
{
    if (!m_Later.empty())
    {
        std::vector<std::function<void()>> now;
        // Swapped out first, so a callback that queues more does not change the list being walked;
        // the new entries wait for the next Update.
        now.swap(m_Later);
        for (auto& fn : now)
            if (fn)
                fn();
    }
    for (AdFormat format : m_Formats)
    {
        Slot& s = SlotOf(format);
        if (s.state != Slot::State::Loading || !s.answers)
            continue;
        // With 1.5 s left and 0.5 s per call, this gives 1.0, 0.5 and then 0, which ends the load
        // on the third call.
        s.remaining -= realSeconds;
        if (s.remaining > 0)
            continue;
        if (s.fails)
        {
            // Emptied before the callback, so the listener can call Load again from inside it.
            s.state = Slot::State::Empty;
            if (m_Listener.loadFailed)
                m_Listener.loadFailed(format, "the house source failed to load (settings: fail)");
            continue;
        }
        s.state = Slot::State::Ready;
        if (m_Listener.loaded)
            m_Listener.loaded(format);
        // Tested after the loaded callback, so a Hide made there is respected.
        if (IsView(format) && s.viewWanted)
            ShowView(format);
    }
}
} // namespace sky
