/*
 * Loads the highway, then steps until the run reports gameStarted, failing otherwise.
 */
#include "app_fixture.h"

#include "content/content.h"

namespace app_test {

void GameFixture::startHighwayRun() {
    engine.loadSceneNow(content::kHighwayDayScene);
    ASSERT_TRUE(runner.runUntil([&] { return run().gameStarted; }, 400));
}

}  // namespace app_test
