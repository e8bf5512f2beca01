/*
 * Requests placement 10001 when the component is enabled and closes it when disabled; without an
 * AdsMgr both do nothing.
 */
#include "game/ads/Patch.h"

#include "game/ads/AdsMgr.h"

void Patch::OnEnable() {
    AdsMgr* ads = AdsMgr::ins.get();
    if (!ads) return;
    if (isShowInsert) ads->RequestNativeInterstitialAd(nullptr);
    ads->RequestWaterFallPatchAd(AdsMgr::m_PatchAdParam1, nullptr);
}

void Patch::OnDisable() {
    if (AdsMgr* ads = AdsMgr::ins.get()) ads->ClosePatchAd(AdsMgr::m_PatchAdParam1);
}
