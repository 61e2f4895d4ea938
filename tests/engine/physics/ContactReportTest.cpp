/*
 * Steps small scenes and compares the collision and trigger reports with the exact lines and order
 * expected. Each test builds its objects, mostly with the fixture's helpers, calls Listen on those
 * that should be heard, and steps. Take then returns the journal and empties it, so a check sees
 * only what was reported since the last one. The layer tests change a matrix that belongs to
 * Physics rather than to the scene, and the fixture's TearDown resets it.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;
using PhysicsTest::ReportJournal;
using Journal = std::vector<std::string>;

namespace {

class ContactReportTest : public PhysicsFixture {
protected:
    /// Two floating boxes 4 m apart along x, pushed into each other every step.
    struct Boxes {
        Rigidbody* left;
        Rigidbody* right;
    };
    // The callback holds references to both bodies, so neither may be destroyed while the scene is
    // still stepped. The 1 m boxes have centres 4 m apart, which leaves 3 m between their faces,
    // or 1.5 m for each to travel. For a 1 kg body, v² = 3² + 2 × 20 × 1.5 = 69, so each arrives
    // at a little over 8 m/s.
    Boxes DriveBoxesTogether() {
        Rigidbody& left = Box("left", {-2, 1, 0});
        Rigidbody& right = Box("right", {2, 1.2f, 0.3f});
        for (Rigidbody* b : {&left, &right}) b->SetUseGravity(false);
        left.SetVelocity({3, 0, 0});
        right.SetVelocity({-3, 0, 0});
        scene.FixedStepCallbacks.Subscribe([&left, &right](float) {
            left.AddForce({20, 0, 0});
            right.AddForce({-20, 0, 0});
        });
        return {&left, &right};
    }
};

constexpr float HexRadius = 1.0f;
// Width of a hexagon between its flat sides, about 1.73. It is also the spacing along x at which
// neighbouring prisms share a face.
const float HexWidth = HexRadius * std::sqrt(3.0f);

} // namespace

TEST_F(ContactReportTest, TwoBoxesDrivenIntoEachOtherEachHearOneEnterWithANormalAwayFromTheOther) {
    Boxes b = DriveBoxesTogether();
    ReportJournal& left = Listen(b.left->GetGameObject());
    ReportJournal& right = Listen(b.right->GetGameObject());
    Step(100);
    EXPECT_EQ(Take(), (Journal{"left hit right", "right hit left"})) << "one enter each, in creation order";
    EXPECT_NEAR(left.firstNormal.x, -1.0f, 1e-3f) << "pushes the left box to the left";
    EXPECT_NEAR(right.firstNormal.x, 1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(left.firstNormal), 1.0f, 1e-4f);
    EXPECT_EQ(left.firstPoint, right.firstPoint) << "the same contact seen from both sides";
    EXPECT_EQ(left.otherCollider, b.right->GetGameObject().GetComponent<Collider>());
    EXPECT_EQ(left.ownCollider, b.left->GetGameObject().GetComponent<Collider>());
    // Pushed from 3 m/s over 1.5 m each, they met at 2 × 8.4 m/s: the other box comes at each of
    // them along its normal.
    EXPECT_NEAR(glm::dot(left.relativeVelocity, left.firstNormal), 16.8f, 0.5f);
    // Each side is told the other's velocity relative to its own, so the two values must be exact
    // opposites, compared without a tolerance.
    EXPECT_EQ(right.relativeVelocity, -left.relativeVelocity);
}

TEST_F(ContactReportTest, ATouchNeedsAPointWithinTheTouchDistanceNotJustAManifold) {
    Ground();
    Rigidbody& ball = Box("ball", {0, 0.5f + 0.015f, 0});
    ball.SetUseGravity(false);
    // Nothing moves the box, so sleeping is ruled out to keep it active through the five steps.
    ball.SetSleepingAllowed(false);
    Listen(ball.GetGameObject());
    Step(5);
    EXPECT_GT(World().GetStatistics().Manifolds, 0) << "Bullet keeps a manifold for shapes this close";
    EXPECT_TRUE(Take().empty()) << "1.5 cm apart is not a touch";
    // 2 mm above the plane is still a gap, yet it must count as a touch: the limit lies somewhere
    // between 2 mm and 15 mm, and no overlap is needed.
    ball.GetTransform().SetPosition({0, 0.5f + 0.002f, 0});
    Step();
    EXPECT_EQ(Take(), (Journal{"ball hit ground"}));
}

TEST_F(ContactReportTest, ReportsReachTheObjectOfTheBodyAndNameTheChildColliderThatTouched) {
    Ground();
    GameObject& car = scene.CreateObject("car");
    car.GetTransform().SetPosition({0, 2, 0});
    car.AddComponent<Rigidbody>();
    car.AddComponent<BoxCollider>().SetSize({2, 0.5f, 1});
    GameObject& bumper = scene.CreateObject("bumper", &car.GetTransform());
    // The bumper's centre is at y = 1 and its underside at 0.75, while the car's own box ends at
    // 1.75. The bumper therefore lands first and keeps the car's box off the ground.
    bumper.GetTransform().SetLocalPosition({0, -1, 0});
    auto& bumperBox = bumper.AddComponent<BoxCollider>();
    bumperBox.SetSize({0.5f, 0.5f, 0.5f});
    ReportJournal& carJournal = Listen(car);
    Listen(bumper);
    Step(60);
    EXPECT_EQ(bumperBox.AttachedRigidbody(), car.GetComponent<Rigidbody>());
    EXPECT_EQ(Take(), (Journal{"bumper hit ground", "car hit ground"})) << "the collider's object, then the body's";
    EXPECT_EQ(carJournal.ownCollider, &bumperBox);
    EXPECT_NEAR(carJournal.firstNormal.y, 1.0f, 1e-3f);
}

TEST_F(ContactReportTest, ATriggerAcrossThreeTouchingPrismsEntersAndLeavesEachInTurn) {
    for (int i = 0; i < 3; ++i) Prism("p" + std::to_string(i), {HexWidth * static_cast<float>(i), 0, 0}, HexRadius);
    GameObject& probe = scene.CreateObject("probe");
    // Starts half a tile outside p0's left face, so nothing overlaps yet. At this height the 0.2 m
    // cube spans y 0.2 to 0.4 and dips 5 cm below the prism tops at 0.25.
    probe.GetTransform().SetPosition({-HexWidth, 0.3f, 0});
    probe.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& volume = probe.AddComponent<BoxCollider>();
    volume.SetIsTrigger(true);
    volume.SetSize({0.2f, 0.2f, 0.2f});
    Listen(probe);
    std::vector<int> stepOfReport;
    while (probe.GetTransform().Position().x < 3.0f * HexWidth) {
        // Steps of 5 cm are much shorter than the 0.2 m volume, so it cannot jump over a face. A
        // crossing is noticed up to 5 cm late and the position is then cut to whole centimetres,
        // which is why the check below allows 0.06.
        probe.GetTransform().Translate({0.05f, 0, 0}, Space::World);
        const std::size_t before = journal.size();
        Step();
        for (std::size_t i = before; i < journal.size(); ++i)
            stepOfReport.push_back(static_cast<int>(probe.GetTransform().Position().x * 100.0f));
    }
    EXPECT_EQ(Take(), (Journal{"probe enter p0", "probe enter p1", "probe exit p0", "probe enter p2", "probe exit p1",
                               "probe exit p2"}));
    // Each report when the volume's edge crosses the face: at x = edge ∓ 0.1 (within a step).
    ASSERT_EQ(stepOfReport.size(), 6u);
    // Listed in the order of the journal above. The volume reaches over a shared face before it
    // leaves the tile behind, so p1 is entered at 0.87 - 0.1 = 0.77 and p0 left only at 0.87 + 0.1
    // = 0.97.
    const float edges[6] = {-HexWidth / 2, HexWidth / 2, HexWidth / 2, 1.5f * HexWidth, 1.5f * HexWidth, 2.5f * HexWidth};
    const float sides[6] = {-0.1f, -0.1f, 0.1f, -0.1f, 0.1f, 0.1f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(static_cast<float>(stepOfReport[static_cast<std::size_t>(i)]) / 100.0f, edges[i] + sides[i], 0.06f)
            << "report " << i;
}

TEST_F(ContactReportTest, DeactivatingTheOverlappedPrismReportsTheExitAndReactivatingItANewEnter) {
    GameObject& tile = Prism("tile", {0, 0, 0});
    GameObject& car = scene.CreateObject("car");
    car.GetTransform().SetPosition({0, 0.3f, 0});
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& volume = car.AddComponent<BoxCollider>();
    volume.SetIsTrigger(true);
    Listen(car);
    Listen(tile);
    Step();
    EXPECT_EQ(Take(), (Journal{"tile enter car", "car enter tile"}));

    tile.SetActive(false);
    EXPECT_EQ(Take(), (Journal{"car exit tile"})) << "at once, and not to the deactivated tile";
    EXPECT_EQ(World().GetStatistics().CollisionObjects, 1) << "the hidden tile is out of the world";
    // More steps must not repeat the exit that was already reported.
    Step(3);
    EXPECT_TRUE(Take().empty());

    tile.SetActive(true);
    EXPECT_TRUE(Take().empty()) << "the new enter comes with the next step";
    Step();
    EXPECT_EQ(Take(), (Journal{"tile enter car", "car enter tile"}));

    // Turning the car's trigger off tells the car it left every tile, as a stopped car must hear.
    volume.SetEnabled(false);
    // Both objects are still active here, unlike the hidden tile above, so both hear the exit,
    // again without a step in between.
    EXPECT_EQ(Take(), (Journal{"tile exit car", "car exit tile"}));
    volume.SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Journal{"tile enter car", "car enter tile"}));
}

TEST_F(ContactReportTest, DestroyingAnOverlappedTileReportsTheExit) {
    GameObject& tile = Prism("tile", {0, 0, 0});
    GameObject& car = scene.CreateObject("car");
    car.GetTransform().SetPosition({0, 0.3f, 0});
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    car.AddComponent<SphereCollider>().SetIsTrigger(true);
    Listen(car);
    Step();
    EXPECT_EQ(Take(), (Journal{"car enter tile"}));
    scene.Destroy(tile);
    // The exit must be in the journal once the destruction has run, before any physics step, and
    // the step further down must not report it a second time.
    scene.RunDestructions(0.0);
    EXPECT_EQ(Take(), (Journal{"car exit tile"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(ContactReportTest, ATriggerOnADynamicBodyFollowsItAndKeepsOutOfItsOwnBody) {
    // A car with a trigger volume under it, as the field's cars have.
    for (int i = 0; i < 3; ++i) Prism("p" + std::to_string(i), {HexWidth * static_cast<float>(i), 0, 0}, HexRadius);
    GameObject& car = scene.CreateObject("car");
    car.GetTransform().SetPosition({0, 0.75f, 0});
    auto& body = car.AddComponent<Rigidbody>();
    body.SetSleepingAllowed(false);
    car.AddComponent<BoxCollider>().SetSize({0.6f, 0.5f, 0.6f});
    GameObject& under = scene.CreateObject("under", &car.GetTransform());
    under.GetTransform().SetLocalPosition({0, -0.3f, 0});
    auto& volume = under.AddComponent<BoxCollider>();
    volume.SetIsTrigger(true);
    // With the car's box resting on a tile its centre is at y = 0.5, and the volume spans 0.1 to
    // 0.3. It then overlaps the tile, whose top is at 0.25, and also the car's own box, which
    // begins at 0.25; only the tile may be reported.
    volume.SetSize({0.3f, 0.2f, 0.3f});
    Listen(car);
    Step(30);
    EXPECT_EQ(Take(), (Journal{"car enter p0", "car hit p0"})) << "the volume, 0.1 m lower, touches first";
    EXPECT_EQ(volume.AttachedRigidbody(), &body);
    // Driven across the other two tiles, as a car is.
    scene.FixedStepCallbacks.Subscribe([&body](float) { body.SetVelocity({2, body.Velocity().y, 0}); });
    // At 2 m/s and 0.02 s a step the car travels about 3.6 m. That takes the whole volume past the
    // face between p1 and p2 at 2.6, but not to p2's far side at 4.33, so no exit from p2 is
    // expected.
    Step(90);
    Journal triggers;
    // Hits of the sliding box are left out, because only the volume's reports are under test.
    for (const std::string& line : Take())
        if (line.find(" hit ") == std::string::npos) triggers.push_back(line);
    EXPECT_EQ(triggers, (Journal{"car enter p1", "car exit p0", "car enter p2", "car exit p1"}))
        << "the volume travelled with the car, and never met the car's own box";
}

TEST_F(ContactReportTest, LayersSwitchedOffInTheMatrixNeverMeetNorReport) {
    constexpr int Cars = 8, Ground = 9;
    Physics::IgnoreLayerCollision(Cars, Ground);
    // Asked with the layers swapped, since the setting must hold for the pair in either order. The
    // next line shows that a layer's pairing with itself is untouched.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Ground, Cars));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Cars, Cars));
    // The local constant Ground hides the fixture's method of the same name, so the call has to be
    // qualified.
    GameObject& floor = PhysicsFixture::Ground();
    floor.SetLayer(Ground);
    Rigidbody& car = Box("car", {0, 1, 0});
    car.GetGameObject().SetLayer(Cars);
    // The crate is the control: it keeps its default layer and must land during the same steps in
    // which the car falls through.
    Rigidbody& crate = Box("crate", {5, 1, 0});
    Listen(car.GetGameObject());
    Listen(crate.GetGameObject());
    Step(50);
    EXPECT_EQ(Take(), (Journal{"crate hit ground"}));
    // Fifty steps of 0.02 s make one second of free fall, about 4.9 m, which takes the car from 1
    // to about -3.9.
    EXPECT_LT(car.GetTransform().Position().y, -3.0f) << "fell through the ground";

    // Turned back on, the layers meet again.
    Physics::IgnoreLayerCollision(Cars, Ground, false);
    car.GetTransform().SetPosition({0, 1, 0});
    // The car still carries nearly 10 m/s from its fall and would otherwise begin the second drop
    // at that speed.
    car.SetVelocity({0, 0, 0});
    Step(50);
    EXPECT_EQ(Take(), (Journal{"car hit ground"}));
    EXPECT_NEAR(car.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(ContactReportTest, SwitchingTheMatrixOffForTouchingLayersEndsTheirTouch) {
    constexpr int Cars = 8, Tiles = 10;
    GameObject& tile = Prism("tile", {0, 0, 0}, 1.0f, 0.5f, Tiles);
    GameObject& car = scene.CreateObject("car");
    car.SetLayer(Cars);
    car.GetTransform().SetPosition({0, 0.3f, 0});
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    car.AddComponent<BoxCollider>().SetIsTrigger(true);
    Listen(car);
    Step();
    EXPECT_EQ(Take(), (Journal{"car enter tile"}));
    Physics::IgnoreLayerCollision(Cars, Tiles);
    // The matrix changed while the two shapes overlapped and neither has moved, so the exit can
    // come only from the new setting. It is looked for after a step.
    Step();
    EXPECT_EQ(Take(), (Journal{"car exit tile"}));
    (void)tile;
}

TEST_F(ContactReportTest, AFailingHandlerIsLoggedAndTheOtherSideStillHears) {
    // Stands in for game code that fails while it handles a report.
    class Throws : public Component {
    public:
        void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
    };
    Boxes b = DriveBoxesTogether();
    b.left->GetGameObject().AddComponent<Throws>();
    Listen(b.right->GetGameObject());
    // The exception must not escape from the step, or the test would fail here. The left box has
    // no journal, so the right box's line is the only one expected.
    Step(100);
    EXPECT_EQ(Take(), (Journal{"right hit left"}));
}
