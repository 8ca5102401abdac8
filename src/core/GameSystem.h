#pragma once
// The scene's game state: the way every part of the game pays money, adds enemy
// coins and adds score, and the labels that show them. The store is the authority
// for money; DataDuit is only the display copy.
#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

class GameSystem : public lp::Behaviour {
public:
    static inline lp::Ref<GameSystem> instance;

    lp::Ref<lp::Entity> Player;
    lp::Ref<lp::Entity> UI_Selesai;
    lp::Ref<lp::Label> Teks_Uang;
    lp::Ref<lp::Label> Teks_Score;
    lp::Ref<lp::Label> Teks_KoinMusuh;
    std::int32_t DataScore = 0;
    std::int32_t DataDuit = 0;
    std::int32_t DataDuitMusuh = 0;

    void on_create() override;
    void on_start() override;

    void Info_TambahKoin(std::int32_t Score);
    void Info_TambahKoinMusuh(std::int32_t data);
    void Info_TambahScore(std::int32_t Score);
    void v_SetText();
    void GameSelesai();
    void v_KameraHitam();
};
