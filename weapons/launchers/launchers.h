#pragma once
// The seventeen missile launchers. Each is its own component with the numbers of its row; the
// shared body is MissileLauncher, the rail, turret and fuse shapes have their own headers.
#include "weapons/launchers/missile_launcher.h"
#include "weapons/launchers/rail_launcher.h"
#include "weapons/launchers/starstreak.h"
#include "weapons/launchers/strela10.h"

class Arrow3 final : public launchers::MissileLauncher { public: Arrow3(); };
class Bavar373 final : public launchers::MissileLauncher { public: Bavar373(); };
class DavidSling final : public launchers::MissileLauncher { public: DavidSling(); };
class HQ9 final : public launchers::MissileLauncher { public: HQ9(); };
class IRIST final : public launchers::MissileLauncher { public: IRIST(); };
class IronDome final : public launchers::MissileLauncher { public: IronDome(); };
class Nasams final : public launchers::MissileLauncher { public: Nasams(); };
class OSAak final : public launchers::MissileLauncher { public: OSAak(); };
class Patriot final : public launchers::MissileLauncher { public: Patriot(); };
class S400 final : public launchers::MissileLauncher { public: S400(); };
class S500 final : public launchers::MissileLauncher { public: S500(); };
class THAAD final : public launchers::MissileLauncher { public: THAAD(); };
class TorM2E final : public launchers::MissileLauncher { public: TorM2E(); };
