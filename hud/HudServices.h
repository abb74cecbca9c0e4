#pragma once
// The HUD's side of the adverts and rewards: whether a flight is running (ads/AdGuards.h), and
// the triple reward's display (the reward controller pays the coins; the victory screen counts
// them up to three times the reward and turns its reward button into the "multiplied" mark).
// Called by RegisterHudTypes.

namespace sky
{
void InstallHudServices();
} // namespace sky
