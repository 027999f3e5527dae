#include "battle/attackers/flare_destructible.h"
