#pragma once
// The loading covers around the adverts: LoadingProgress fakes a percentage (multiplaxer
// percent per second of game time; past 100 its object switches itself off), and
// DestroyAdsLoadPannel removes its own object 0.3 s after it is switched on.
//
// Lifecycle: behaviours on cover panels; LoadingProgress restarts from 0 at each activation.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace sky
{
class Image;
class Text;

class LoadingProgress : public Behaviour
{
public:
    SKY_COMPONENT(LoadingProgress)
    Ref<Image> fillAmount1;
    Ref<Image> fillAmount2;
    Ref<Text> ShowLoadingAmount;
    int multiplaxer = 1;
    float loadingProgress = 0;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;
};

class DestroyAdsLoadPannel : public Behaviour
{
public:
    SKY_COMPONENT(DestroyAdsLoadPannel)
    void OnEnable() override;
};
} // namespace sky
