#pragma once
// The menu and panel buttons' behaviour: scene changes behind the panel's "end"
// transition, pause, sounds and small forwards to the player and the music. The
// statics live for the whole run. (Ad pacing and the money gift arrive with the
// scene-flow work; the counters are already here so they are shared from the start.)
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

#include <string>

class UI_Control : public lp::Behaviour {
public:
    static inline std::string Scene_Name;
    static inline std::string SaveScene;
    static inline std::int32_t DataIklan = 3;
    static inline std::int32_t DataIklanMuncul = 3;
    static inline float DuitMultiplier = 0;

    lp::SceneEvent OnEnables;
    lp::SceneEvent OnDisables;

    void on_enable() override { OnEnables.raise(); }
    void on_disable() override { OnDisables.raise(); }

    void Btn_Pindah(std::string WhereToMove);
    void Btn_Restart();
    void WhereToMove();
    void SaveSceneName();
    void Btn_ExitGame();
    void Btn_Url(std::string site);
    void close();
    void Destroyed();
    void CustomSuara(std::int32_t id);
    void SetTime(float data);
    void v_SetIdKarakter(std::int32_t id);
    void v_SetLagu(std::int32_t id);
    void v_ResetDataPosPlayer();

private:
    void play_end();
};
