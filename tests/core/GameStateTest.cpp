/*
 * Checks how item stats add up and how the money label follows the balance in the store.
 */
#include "core/DataStat.h"
#include "core/GameSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Progress.h"

#include <gtest/gtest.h>

namespace {

TEST(DataStat, SumsTheNumericFieldsAndKeepsTheNameEmpty) {
    EXPECT_EQ(DataStat::AddSmuaData({}).HP, 0);
    DataStat a{10, 2, 4, 50.5f, 10, 1, "Pedang"};
    DataStat b{5, 1, 1, 0.5f, 5, 2, "Topi"};
    DataStat sum = DataStat::AddSmuaData({a, b});
    EXPECT_EQ(sum.HP, 15);
    EXPECT_EQ(sum.MaxAtk, 5);
    EXPECT_FLOAT_EQ(sum.CritDMG, 51.0f);
    EXPECT_EQ(sum.Def, 3);
    EXPECT_TRUE(sum.NamaItem.empty());
    // AddData changes its first argument and returns that same object, so this must come after the
    // sum above, which needs a at its original 10 HP.
    DataStat& same = DataStat::AddData(a, b);
    EXPECT_EQ(&same, &a);
    EXPECT_EQ(a.HP, 15);
    EXPECT_EQ(a.NamaItem, "Pedang");
}

TEST(GameSystem, MoneyAlwaysStartsFromTheStoredBalance) {
    lp::log::set_console(false);
    auto store = lp::Store::open(":memory:");
    lp::set_progress(store.get());
    {
        lp::Engine engine;
        lp::Entity* e = engine.scene().create_entity("GameSystem");
        auto* label = e->add<lp::Label>();
        auto* gs = e->add<GameSystem>();
        gs->Teks_Uang = label;
        engine.frame(1.0f / 60);
        EXPECT_EQ(GameSystem::instance.get(), gs);
        EXPECT_EQ(label->text, "Rp. 0");
        store->set_int("duit", 500);  // a shop wrote the balance directly
        // Adding 0 still rereads the store, which is how the label moves from 0 to 500.
        gs->Info_TambahKoin(0);
        EXPECT_EQ(label->text, "Rp. 500");
        gs->Info_TambahKoin(-20);
        EXPECT_EQ(store->get_int("duit"), 480);
    }
    EXPECT_FALSE(GameSystem::instance);  // the scene's game system is gone with its engine
    // The progress hook was given a raw pointer to the local store, so it is cleared before the
    // store goes out of scope.
    lp::set_progress(nullptr);
}

} // namespace
