#pragma once
// Fuel of the player's aircraft. GameController switches its object on at each aircraft
// announcement; burning fuel and the out-of-fuel panel come with the fuel work.

#include "engine/core/Behaviour.h"

namespace sky
{
class FuelController : public Behaviour
{
public:
    SKY_COMPONENT(FuelController)
};
} // namespace sky
