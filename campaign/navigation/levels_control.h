#pragma once
// The nation-select screen's buttons: each nation's level select, the weapons screen, the store,
// the Rage menu and the Rage battle, which also sets the battle up.
#include "engine/core/component.h"

class LevelsControl : public eng::Component {
public:
    void USALevel();
    void RussiaLevel();
    void IsraelLevel();
    void ChinaLevel();
    void UkraineLevel();
    void DPRKLevel();
    // The button passes the index to load (the Iran button passes 20).
    void SelectNation(int sceneToLoad);
    // One of the three Rage variants drawn with equal chance, level 25, 1000 waves, then scene 15.
    void Rage();
    void RageMode();
    void Arsenal();
    void Store();
};
