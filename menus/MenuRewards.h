#pragma once
// The menus' reward purposes, as the reward controller (ads/RewardedAdsController) grants them:
// a level unlocked and started (UnlockLevel), a locked level played once (PlayLevelOnce), a
// mode unlocked and selected (UnlockMode), the garage's trial flight and video unlock (TryPlane,
// UnlockPlane) and UnlockAllPlanes (which grants nothing). Called by RegisterMenusTypes.

namespace sky
{
void InstallMenuRewards();
} // namespace sky
