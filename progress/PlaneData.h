#pragma once
// The catalogue entry of an aircraft, on each aircraft template's root: its id (the suffix of
// its saved keys), its name (the one recorded as owned; the template's object name), how it
// can be won without coins, its prices and the figures of the garage's stats panel. Shared by
// the aircraft, the saved game and the garage, so it sits low.
//
// Lifecycle: a plain behaviour on the template. The catalogue (PlaneCatalogue) reads the
// values from the template without waking it and initialises the entry's saved keys once per
// load; the flying aircraft reads PlaneId on start (a trial is used up once it flies).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
// How an aircraft not yet owned can be won besides coins. The names are stored as text.
enum class PlaneType
{
    TryAble = 0,   // one reward video opens it for one trial flight
    UnlockAble = 1 // vidsToWatchToUnlock reward videos unlock it for good
};
SKY_ENUM_NAMES(PlaneType, "TryAble", "UnlockAble")

// The values of a catalogue entry, kept by the catalogue without the template.
struct PlaneRecord
{
    int PlaneId = 0;
    std::string PlaneName;
    sky::PlaneType PlaneType = sky::PlaneType::TryAble;
    int vidsToWatchToUnlock = 0;
    // Given free in the second free flow.
    bool isUnlocked = false;
    // The price in force (one of the two below, chosen when the entry is initialised).
    int m_Price = 0;
    int m_PriceBoundFlow = 0;
    int m_PriceFreeFlow = 0;
    // Stats panel.
    int m_MaxSpeed = 0;
    int m_Handling = 0;
    float m_Weight = 0;
    float m_StaticPlane_Y_POS_Offset = 0;
    std::string planeLogo;

    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, PlaneId);
        SKY_FIELD(v, PlaneName);
        SKY_FIELD(v, PlaneType);
        SKY_FIELD(v, vidsToWatchToUnlock);
        SKY_FIELD(v, isUnlocked);
        SKY_FIELD(v, m_Price);
        SKY_FIELD(v, m_PriceBoundFlow);
        SKY_FIELD(v, m_PriceFreeFlow);
        SKY_FIELD(v, m_MaxSpeed);
        SKY_FIELD(v, m_Handling);
        SKY_FIELD(v, m_Weight);
        SKY_FIELD(v, m_StaticPlane_Y_POS_Offset);
        SKY_FIELD(v, planeLogo);
    }
};

class PlaneData : public Behaviour, public PlaneRecord
{
public:
    SKY_COMPONENT(PlaneData)
    void Visit(FieldVisitor& v) override { PlaneRecord::Visit(v); }
};
} // namespace sky
