#pragma once

#include "engine/core/Scene.h"
#include "framework/singleton/SXSingletonBehaviour.h"

#include <any>
#include <map>
#include <vector>

struct GameStatusData;
struct LGEventAddHero;
struct LGEventEarnCoin;
struct LGEventMergeHero;
struct LGEventReloadHero;
struct LGEventReloadLayout;

namespace engine {
class TextMeshBatch;
}

namespace Gyrell {

class Factory;
class FactoryInfo;

// The scene manager: shows the current factory (world) of the roster, swaps the view when the
// current world changes, and hands the model's ball and layout events of that world to it.
class GameViewMgr : public SXSingletonBehaviour<GameViewMgr> {
public:
    // Coins credited at checkpoints, per world, since the run began.
    struct Earnings {
        long passes = 0;
        double coins = 0;
    };

    GameViewMgr();
    ~GameViewMgr() override;

    // Subscribes to the status change, the FactoryChange message and the ball events.
    void Init();
    // Once per frame from the launcher's game hook.
    void LogicUpdate();
    void InitFactory();
    Factory* CreateView(FactoryInfo& factoryInfo);
    void OnFactoryChange(const std::vector<std::any>& objs);

    Factory* mCurFacView = nullptr;

    // A checkpoint pass of a ball of world `facID` credited `gain` coins.
    static void NoteEarn(int facID, double gain);
    static const std::map<int, Earnings>& EarningsByWorld() { return sEarnings; }

protected:
    void OnDestroy() override;

private:
    void OnStatusChange(const GameStatusData& data);
    bool Shows(int facID) const;
    void OnEarnCoin(const LGEventEarnCoin& evt);
    void OnAddHero(const LGEventAddHero& evt);
    void OnMergeHero(const LGEventMergeHero& evt);
    void OnReloadHero(const LGEventReloadHero& evt);
    void OnReloadLayout(const LGEventReloadLayout& evt);
    void Unsubscribe();

    bool mSubscribed = false;
    // Draws every earn text in one call; a root object, since the earn texts are roots too.
    engine::Handle<engine::TextMeshBatch> mEarnTextBatch;
    static inline std::map<int, Earnings> sEarnings;
};

} // namespace Gyrell
