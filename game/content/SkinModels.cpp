/*
 * Paints twelve cars and one shared wheel shape out of code, with no model files read here. Each
 * recipe fills a fresh SkinModel: a Body mesh for the lower hull, a Top mesh for what stands on
 * it, the placement of the front and rear wheels, and a hub colour. All of them use the same axes:
 * x across the car, y up, z forward, so headlights have a positive z. A table pairs each name with
 * its recipe, and both the list of names and the lookup by name read that table. The wheel is
 * built apart, because the recipes only say where wheels go.
 */
#include "game/content/SkinModels.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "game/content/CarParts.h"

namespace Quorvane::Content {

namespace {

using namespace CarParts;
using Engine::Color;

// Gives both axles the same radius, width and half track, and sets them apart only by z: positive
// in front, negative behind. A car whose axles differ in size has to fill Front and Rear itself,
// as Buggy does.
void Wheels(SkinModel& m, float radius, float width, float halfTrack, float frontZ, float rearZ) {
    m.Front = {radius, width, halfTrack, frontZ};
    m.Rear = {radius, width, halfTrack, rearZ};
}

// Degrees, not radians. A positive turn about x carries the up axis towards the nose, so 90 lays
// an upright cylinder along +z and a negative angle leans it backwards.
glm::quat Turn(float degrees, const glm::vec3& axis) { return Engine::Rotation::AngleAxis(degrees, axis); }

// ---- The ordinary pack ----

/// A friendly blue hatchback: the car every new player starts with.
SkinModel Classic() {
    SkinModel m;
    const Color paint = Hex(0x2f80ed);
    // The other numbers of a car hang on its shell. Here the width of 0.9 puts the side plates at
    // x 0.45, the length of 1.5 puts the lamps at z 0.75 and -0.75, and the top at 0.5 is where
    // the cabin starts. Change one and the rest must follow.
    Shell(m.Body, 0.9f, 1.5f, 0.15f, 0.5f, paint, 0.09f, 0.18f);
    SidePlates(m.Body, 0.45f, 0.0f, 0.36f, 1.2f, 0.05f, White);
    Lights(m.Body, 0.3f, 0.4f, 0.75f, 0.16f, 0.07f, HeadLight);
    Lights(m.Body, 0.32f, 0.42f, -0.75f, 0.14f, 0.06f, TailLight);
    // Box takes full sizes around its centre. This one spans z 0.70 to 0.78, so it is sunk into
    // the shell and stands 0.03 proud of its front at 0.75; the width of 0.92 leaves 0.01 over on
    // either side.
    m.Body.Box(Place({0.0f, 0.2f, 0.74f}), {0.92f, 0.08f, 0.08f}, Trim);
    m.Body.Box(Place({0.0f, 0.2f, -0.74f}), {0.92f, 0.08f, 0.08f}, Trim);
    // The four z values shape the side view. The rear runs only from -0.7 to -0.62 on its way up
    // and is nearly upright, while the windscreen leans back from 0.22 to -0.06. Fields left out
    // keep their defaults, and those given must stay in the order of their declaration.
    Cabin(m.Top, {.Width = 0.8f, .BottomY = 0.5f, .TopY = 0.84f, .RearBottomZ = -0.7f, .FrontBottomZ = 0.22f,
                  .RearTopZ = -0.62f, .FrontTopZ = -0.06f},
          paint);
    // Centred on the roof, whose z runs from -0.62 to -0.06. It spans y 0.835 to 0.865, so it is
    // bedded in the roof at 0.84 and no gap shows under it.
    m.Top.Box(Place({0.0f, 0.85f, -0.34f}), {0.62f, 0.03f, 0.42f}, White, 0.01f);
    Wheels(m, 0.22f, 0.16f, 0.42f, 0.47f, -0.47f);
    m.Hub = White;
    return m;
}

/// Low, wide and loud: a red racer with twin stripes and a big wing.
SkinModel Racer() {
    SkinModel m;
    const Color paint = Hex(0xe63946);
    const Color stripe = Hex(0xfff3f0);
    Shell(m.Body, 0.98f, 1.62f, 0.12f, 0.38f, paint, 0.12f, 0.34f, 0.07f);
    for (float x : {-0.09f, 0.09f}) {
        // Plate takes its centre, its normal, an axis, then the size along that axis and the size
        // across it: here 1.38 along z and 0.07 across the car.
        Plate(m.Body, {x, 0.38f, -0.05f}, {0, 1, 0}, {0, 0, 1}, 1.38f, 0.07f, stripe);
        // The stripe carried on over the nose. Its normal is that of a face falling 0.12 over a
        // run of 0.34, the same two numbers the shell was given, so change them together. The axis
        // is x here, which is why the 0.07 of width now comes first.
        Plate(m.Body, {x, 0.35f, 0.7f}, glm::normalize(glm::vec3(0, 0.34f, 0.12f)), {1, 0, 0}, 0.07f, 0.2f, stripe);
    }
    SidePlates(m.Body, 0.49f, 0.05f, 0.24f, 0.5f, 0.08f, Black);
    Lights(m.Body, 0.32f, 0.21f, 0.81f, 0.2f, 0.05f, HeadLight);
    Lights(m.Body, 0.3f, 0.3f, -0.81f, 0.24f, 0.05f, TailLight);
    m.Body.Box(Place({0.0f, 0.15f, 0.8f}), {0.9f, 0.05f, 0.1f}, Black);
    Cabin(m.Top, {.Width = 0.74f, .BottomY = 0.38f, .TopY = 0.62f, .RearBottomZ = -0.5f, .FrontBottomZ = 0.28f,
                  .RearTopZ = -0.34f, .FrontTopZ = -0.04f, .Chamfer = 0.06f, .Pillar = false},
          paint);
    // The same x positions as the stripes on the shell, so that they read as one line. The length
    // of 0.28 stays just inside the roof, which is 0.30 long and has its middle at z -0.19.
    for (float x : {-0.09f, 0.09f}) Plate(m.Top, {x, 0.62f, -0.19f}, {0, 1, 0}, {0, 0, 1}, 0.28f, 0.07f, stripe);
    // The wing on two struts.
    const Color wing = Hex(0x1d1f24);
    // The struts reach from y 0.37 to 0.57: 0.01 into the shell's top at 0.38 and a little into
    // the wing, which starts at 0.565. Moving the wing means resizing them.
    for (float x : {-0.3f, 0.3f}) m.Top.Box(Place({x, 0.47f, -0.7f}), {0.05f, 0.2f, 0.08f}, wing);
    m.Top.Box(Place({0.0f, 0.59f, -0.72f}), {1.0f, 0.05f, 0.22f}, wing, 0.015f);
    // Slightly deeper than the wing and set slightly higher, so the coloured band stands clear of
    // the wing's top, front and back faces instead of sharing a plane with them.
    m.Top.Box(Place({0.0f, 0.6f, -0.72f}), {0.12f, 0.056f, 0.23f}, Hex(0xffd23f));
    Wheels(m, 0.21f, 0.2f, 0.45f, 0.52f, -0.5f);
    m.Hub = Hex(0xffd23f);
    return m;
}

/// A yellow cab with a checker band and the sign on its roof.
SkinModel Taxi() {
    SkinModel m;
    const Color paint = Hex(0xffc72c);
    Shell(m.Body, 0.9f, 1.56f, 0.15f, 0.5f, paint, 0.08f, 0.2f);
    // The checker band: two rows of squares along each side.
    const float square = 0.065f;
    // Eighteen squares of 0.065 make 1.17, so starting from -0.585 centres the band on z 0. A
    // different count or size needs a new start, half the total length.
    for (int i = 0; i < 18; ++i)
        for (int row = 0; row < 2; ++row) {
            // The added half turns the edge of a square into its centre: the first lands at
            // -0.5525, the last at 0.5525.
            const float z = -0.585f + square * (static_cast<float>(i) + 0.5f);
            // SidePlates takes z before y. The parity of column plus row picks the colour, so
            // neighbours differ both along the band and between its rows.
            SidePlates(m.Body, 0.45f, z, 0.4f + square * (static_cast<float>(row) + 0.5f), square, square,
                       (i + row) % 2 == 0 ? Black : White);
        }
    Lights(m.Body, 0.31f, 0.4f, 0.78f, 0.15f, 0.07f, HeadLight);
    Lights(m.Body, 0.32f, 0.42f, -0.78f, 0.14f, 0.07f, TailLight);
    m.Body.Box(Place({0.0f, 0.2f, 0.77f}), {0.92f, 0.08f, 0.08f}, Chrome);
    m.Body.Box(Place({0.0f, 0.2f, -0.77f}), {0.92f, 0.08f, 0.08f}, Chrome);
    Cabin(m.Top, {.Width = 0.8f, .BottomY = 0.5f, .TopY = 0.84f, .RearBottomZ = -0.48f, .FrontBottomZ = 0.3f,
                  .RearTopZ = -0.34f, .FrontTopZ = 0.08f},
          paint);
    m.Top.Box(Place({0.0f, 0.9f, -0.12f}), {0.34f, 0.11f, 0.14f}, Hex(0xfff6d0), 0.02f);
    // These are the back and front faces of the sign, 0.07 either side of its centre at -0.12. The
    // comparison with that centre turns each plate's normal outwards; if the sign moves, all three
    // numbers move with it.
    for (float z : {-0.19f, -0.05f})
        Plate(m.Top, {0.0f, 0.9f, z}, {0, 0, z > -0.12f ? 1.0f : -1.0f}, {1, 0, 0}, 0.24f, 0.05f, Black);
    Wheels(m, 0.22f, 0.16f, 0.42f, 0.5f, -0.48f);
    m.Hub = Hex(0xd8dde4);
    return m;
}

/// A navy patrol car with white doors, a push bar and the red and blue light bar.
SkinModel Police() {
    SkinModel m;
    const Color paint = Hex(0x1f3a68);
    Shell(m.Body, 0.92f, 1.58f, 0.15f, 0.5f, paint, 0.08f, 0.2f);
    SidePlates(m.Body, 0.46f, -0.02f, 0.36f, 0.78f, 0.24f, White);
    SidePlates(m.Body, 0.46f, -0.02f, 0.36f, 0.12f, 0.12f, Hex(0xffc93c));
    Lights(m.Body, 0.31f, 0.4f, 0.79f, 0.15f, 0.07f, HeadLight);
    Lights(m.Body, 0.32f, 0.42f, -0.79f, 0.14f, 0.07f, TailLight);
    // The push bar.
    m.Body.Box(Place({0.0f, 0.24f, 0.84f}), {0.7f, 0.07f, 0.06f}, Black);
    for (float x : {-0.22f, 0.22f}) m.Body.Box(Place({x, 0.32f, 0.83f}), {0.06f, 0.22f, 0.06f}, Black);
    m.Body.Box(Place({0.0f, 0.2f, -0.78f}), {0.92f, 0.08f, 0.08f}, Black);
    Cabin(m.Top, {.Width = 0.82f, .BottomY = 0.5f, .TopY = 0.84f, .RearBottomZ = -0.5f, .FrontBottomZ = 0.3f,
                  .RearTopZ = -0.36f, .FrontTopZ = 0.08f},
          White);
    m.Top.Box(Place({0.0f, 0.86f, -0.14f}), {0.6f, 0.05f, 0.14f}, Black);
    // The lamps start at y 0.87, inside the black base that ends at 0.885. Each is 0.26 wide
    // around x 0.16 or -0.16, which leaves 0.06 of the base showing between them and keeps both
    // within its ends at 0.3.
    m.Top.Box(Place({-0.16f, 0.91f, -0.14f}), {0.26f, 0.08f, 0.13f}, Hex(0xff2d3f), 0.02f);
    m.Top.Box(Place({0.16f, 0.91f, -0.14f}), {0.26f, 0.08f, 0.13f}, Hex(0x2d7bff), 0.02f);
    Wheels(m, 0.22f, 0.16f, 0.43f, 0.5f, -0.49f);
    m.Hub = Hex(0xb9c2cf);
    return m;
}

/// An open-top off-roader: high, square, big tyres, a roll bar and a spare wheel on the back.
SkinModel Jeep() {
    SkinModel m;
    const Color paint = Hex(0x7cb342);
    const Color dark = Hex(0x3d4a2a);
    // There is no Cabin call for this car: all that stands above the shell's top at 0.64 is put
    // together below from separate parts.
    Shell(m.Body, 0.94f, 1.42f, 0.26f, 0.64f, paint, 0.04f, 0.06f, 0.04f);
    // Fender flares over the wheels.
    for (float z : {0.44f, -0.44f})
        for (float x : {-0.45f, 0.45f}) m.Body.Box(Place({x, 0.56f, z}), {0.1f, 0.06f, 0.5f}, dark, 0.02f);
    // Grille slots and round lamps.
    for (int i = -2; i <= 2; ++i)
        Plate(m.Body, {0.07f * static_cast<float>(i), 0.48f, 0.71f}, {0, 0, 1}, {1, 0, 0}, 0.035f, 0.16f, dark);
    RoundLights(m.Body, 0.3f, 0.5f, 0.71f, 0.06f, HeadLight);
    Lights(m.Body, 0.36f, 0.52f, -0.71f, 0.08f, 0.1f, TailLight);
    m.Body.Box(Place({0.0f, 0.3f, 0.74f}), {0.98f, 0.09f, 0.1f}, dark);
    m.Body.Box(Place({0.0f, 0.3f, -0.73f}), {0.98f, 0.09f, 0.08f}, dark);
    // Seats in the open top.
    const Color seat = Hex(0x6d4c41);
    for (float x : {-0.2f, 0.2f}) {
        m.Top.Box(Place({x, 0.69f, -0.18f}), {0.28f, 0.1f, 0.26f}, seat, 0.02f);
        m.Top.Box(Place({x, 0.8f, -0.32f}), {0.28f, 0.26f, 0.07f}, seat, 0.02f);
    }
    // The windscreen frame.
    m.Top.Box(Place({0.0f, 0.8f, 0.2f}, Turn(-12.0f, {1, 0, 0})), {0.88f, 0.32f, 0.04f}, dark, 0.015f);
    // The pane gets its slant by turning its normal through the same angle as the frame. Both
    // angles have to change together, or the glass cuts through the frame.
    Plate(m.Top, {0.0f, 0.81f, 0.225f}, Turn(-12.0f, {1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}, 0.74f, 0.22f, Glass);
    // Both feet end at y 0.64, the top of the shell, so the bar has to be lowered or raised with
    // it.
    m.Top.Tube({{-0.4f, 0.64f, -0.42f}, {-0.4f, 1.0f, -0.4f}, {0.4f, 1.0f, -0.4f}, {0.4f, 0.64f, -0.42f}}, 0.035f, Black, 6,
               false);
    // The last colour is the one given to m.Hub below, so that the spare matches the four wheels.
    Disc(m.Top, {0.0f, 0.52f, -0.77f}, {0, 0, -1}, 0.2f, 0.1f, Black, Hex(0xc5cbd3), 10);
    Wheels(m, 0.28f, 0.22f, 0.44f, 0.44f, -0.44f);
    m.Hub = Hex(0xc5cbd3);
    return m;
}

/// A dune buggy: a small tub, an open cage, a bare engine and big rear wheels.
SkinModel Buggy() {
    SkinModel m;
    const Color paint = Hex(0xff7b1c);
    const Color cage = Hex(0x33363d);
    // Side outlines are pairs of z and y, which Extrude widens across the car. The outlines in
    // these recipes run the same way round, from the lower rear forwards and back over the top;
    // keep to that order in new ones.
    const std::vector<glm::vec2> tub = {{-0.55f, 0.2f}, {0.42f, 0.2f}, {0.66f, 0.3f}, {0.64f, 0.36f}, {-0.5f, 0.46f}, {-0.6f, 0.38f}};
    m.Body.Extrude(Place(), tub, 0.72f, paint, 0.05f);
    // Drawn at x 0.36, half of the tub's width of 0.72.
    SidePolygons(m.Body, 0.36f, {{-0.35f, 0.28f}, {0.3f, 0.28f}, {0.45f, 0.34f}, {-0.35f, 0.38f}}, White);
    RoundLights(m.Body, 0.2f, 0.36f, 0.64f, 0.05f, HeadLight);
    m.Body.Tube({{-0.42f, 0.26f, 0.72f}, {0.42f, 0.26f, 0.72f}}, 0.03f, cage, 6);
    // Seat and cage.
    m.Top.Box(Place({0.0f, 0.55f, -0.18f}), {0.4f, 0.12f, 0.3f}, Black, 0.03f);
    m.Top.Box(Place({0.0f, 0.7f, -0.33f}), {0.4f, 0.3f, 0.08f}, Black, 0.03f);
    for (float x : {-0.3f, 0.3f})
        m.Top.Tube({{x, 0.44f, 0.3f}, {x * 0.9f, 0.88f, -0.05f}, {x * 0.9f, 0.92f, -0.38f}, {x, 0.46f, -0.52f}}, 0.03f, cage, 6);
    // The ends at 0.27 are the side tubes' 0.3 times 0.9, at the height and z of their upper
    // bends. This bar and the next meet the cage only while those points agree.
    m.Top.Tube({{-0.27f, 0.88f, -0.05f}, {0.27f, 0.88f, -0.05f}}, 0.03f, cage, 6, false);
    m.Top.Tube({{-0.27f, 0.92f, -0.38f}, {0.27f, 0.92f, -0.38f}}, 0.03f, cage, 6, false);
    // The engine behind the seat, with two pipes.
    m.Top.Box(Place({0.0f, 0.5f, -0.58f}), {0.36f, 0.2f, 0.24f}, Hex(0xb0b8c4), 0.03f);
    // Turning by -90 would lay the pipes flat, pointing backwards; the 20 added back tilts their
    // ends upwards. A cylinder grows from its placed point, so they start inside the engine block.
    for (float x : {-0.1f, 0.1f})
        m.Top.Cylinder(Place({x, 0.5f, -0.66f}, Turn(-90.0f + 20.0f, {1, 0, 0})), 0.035f, 0.035f, 0.3f, Chrome, 6);
    // Wheels would give both axles one size, so the two are written out here, in the order radius,
    // width, half track, z.
    m.Front = {0.2f, 0.16f, 0.44f, 0.5f};
    m.Rear = {0.29f, 0.24f, 0.47f, -0.47f};
    m.Hub = Hex(0xffd23f);
    m.ReverseWheelsRotation = true;
    return m;
}

/// A red pickup with chrome, an open bed and two crates in it.
SkinModel Truck() {
    SkinModel m;
    const Color paint = Hex(0xd93030);
    const Color wood = Hex(0xc98d4f);
    Shell(m.Body, 0.95f, 1.7f, 0.2f, 0.56f, paint, 0.06f, 0.14f);
    // The bed: sides and tailgate on the shell, a dark floor between them.
    for (float x : {-0.445f, 0.445f}) m.Top.Box(Place({x, 0.66f, -0.46f}), {0.06f, 0.2f, 0.76f}, paint, 0.015f);
    // Stands on the shell's top at 0.56 and ends flush with its rear at z -0.85, half of the
    // length of 1.7.
    m.Top.Box(Place({0.0f, 0.66f, -0.82f}), {0.95f, 0.2f, 0.06f}, paint, 0.015f);
    // The width of 0.83 is the shell's 0.95 less the two side walls of 0.06, so the floor just
    // fills the space between them.
    Plate(m.Body, {0.0f, 0.56f, -0.46f}, {0, 1, 0}, {1, 0, 0}, 0.83f, 0.72f, Hex(0x4a3b36));
    m.Top.Box(Place({-0.16f, 0.7f, -0.55f}, Turn(8.0f, {0, 1, 0})), {0.3f, 0.26f, 0.3f}, wood, 0.03f);
    m.Top.Box(Place({0.2f, 0.66f, -0.3f}, Turn(-12.0f, {0, 1, 0})), {0.26f, 0.2f, 0.22f}, Hex(0xa86f3a), 0.03f);
    // The cab's back stands at z -0.07, just ahead of the bed's side walls, which end at -0.08.
    // Lengthening either one makes them collide.
    Cabin(m.Top, {.Width = 0.88f, .BottomY = 0.56f, .TopY = 0.94f, .RearBottomZ = -0.07f, .FrontBottomZ = 0.5f,
                  .RearTopZ = -0.05f, .FrontTopZ = 0.3f, .Pillar = false},
          paint);
    // Chrome grille and bumpers.
    Plate(m.Body, {0.0f, 0.42f, 0.85f}, {0, 0, 1}, {1, 0, 0}, 0.5f, 0.16f, Chrome);
    Lights(m.Body, 0.36f, 0.44f, 0.85f, 0.14f, 0.09f, HeadLight);
    Lights(m.Body, 0.4f, 0.44f, -0.85f, 0.08f, 0.14f, TailLight);
    m.Body.Box(Place({0.0f, 0.24f, 0.86f}), {0.98f, 0.1f, 0.1f}, Chrome, 0.02f);
    m.Body.Box(Place({0.0f, 0.24f, -0.86f}), {0.98f, 0.1f, 0.1f}, Chrome, 0.02f);
    Wheels(m, 0.26f, 0.2f, 0.44f, 0.55f, -0.52f);
    m.Hub = Chrome;
    return m;
}

/// A round little classic: curved body, a dome roof, bug-eye lamps and chrome bumpers.
SkinModel Retro() {
    SkinModel m;
    const Color paint = Hex(0x3ec1b0);
    const Color cream = Hex(0xfdf1d6);
    // Sphere takes radii where Box takes full sizes: this body is 0.88 wide and 1.52 long.
    m.Body.Sphere(Place({0.0f, 0.4f, 0.0f}), {0.44f, 0.26f, 0.76f}, paint, 14, 8);
    for (float z : {0.46f, -0.46f})
        for (float x : {-0.36f, 0.36f}) m.Body.Sphere(Place({x, 0.36f, z}), {0.13f, 0.16f, 0.28f}, Shade(paint, -0.12f), 8, 5);
    for (float x : {-0.32f, 0.32f}) m.Body.Sphere(Place({x, 0.48f, 0.62f}), glm::vec3(0.07f), cream, 6, 4);
    for (float z : {0.78f, -0.78f}) m.Body.Tube({{-0.38f, 0.26f, z * 0.97f}, {0.38f, 0.26f, z * 0.97f}}, 0.035f, Chrome, 6);
    // The glass dome is wider than the cream one low down and narrower higher up. The roof
    // therefore covers its upper part and leaves a ring of glass below as the windows.
    m.Top.Sphere(Place({0.0f, 0.6f, -0.12f}), {0.36f, 0.26f, 0.44f}, Glass, 12, 7);
    m.Top.Sphere(Place({0.0f, 0.74f, -0.14f}), {0.33f, 0.15f, 0.38f}, cream, 12, 6);
    Wheels(m, 0.2f, 0.14f, 0.39f, 0.46f, -0.46f);
    m.Hub = cream;
    return m;
}

// ---- The special pack ----

/// Two snowballs on wheels: a top hat, a carrot, a red scarf and twig arms.
SkinModel Snowman() {
    SkinModel m;
    const Color snow = Hex(0xf4f8ff);
    const Color coal = Hex(0x22252b);
    const Color twig = Hex(0x6d4c41);
    m.Body.Sphere(Place({0.0f, 0.44f, 0.0f}), {0.46f, 0.32f, 0.66f}, snow, 14, 8);
    for (int i = 0; i < 3; ++i)
        m.Body.Sphere(Place({0.0f, 0.52f + 0.08f * static_cast<float>(i), 0.52f - 0.09f * static_cast<float>(i)}), glm::vec3(0.035f),
                      coal, 5, 3, true);
    m.Top.Sphere(Place({0.0f, 0.92f, 0.02f}), glm::vec3(0.25f), snow, 12, 8);
    m.Top.Torus(Place({0.0f, 0.74f, 0.02f}), 0.22f, 0.055f, Hex(0xe53935), 12, 5);
    m.Top.Box(Place({0.16f, 0.62f, 0.2f}, Turn(15.0f, {0, 0, 1})), {0.1f, 0.22f, 0.03f}, Hex(0xe53935));
    // The quarter turn points the cone forwards, tapering from 0.05 to nothing. It starts at z
    // 0.22, inside the head whose front is at 0.27, so 0.17 of its 0.22 shows.
    m.Top.Cylinder(Place({0.0f, 0.93f, 0.22f}, Turn(90.0f, {1, 0, 0})), 0.05f, 0.0f, 0.22f, Hex(0xff8a1f), 8);
    for (float x : {-0.09f, 0.09f}) m.Top.Sphere(Place({x, 1.0f, 0.21f}), glm::vec3(0.03f), coal, 5, 3, true);
    m.Top.Cylinder(Place({0.0f, 1.12f, 0.02f}), 0.27f, 0.27f, 0.03f, coal, 12);
    m.Top.Cylinder(Place({0.0f, 1.14f, 0.02f}), 0.16f, 0.16f, 0.24f, coal, 12);
    // The hat is stacked by y: the crown starts at 1.14, inside the brim that ends at 1.15. The
    // band's radius is 0.005 more than the crown's, which keeps it visible.
    m.Top.Cylinder(Place({0.0f, 1.15f, 0.02f}), 0.165f, 0.165f, 0.05f, Hex(0xe53935), 12, false, false);
    for (float s : {-1.0f, 1.0f}) {
        // The sign s mirrors the arm to the other side. The twig below starts at this tube's
        // middle point, so both have to keep the same numbers there.
        m.Top.Tube({{s * 0.38f, 0.6f, 0.0f}, {s * 0.62f, 0.82f, 0.02f}, {s * 0.72f, 0.96f, 0.04f}}, 0.022f, twig, 5, false);
        m.Top.Tube({{s * 0.62f, 0.82f, 0.02f}, {s * 0.76f, 0.84f, 0.02f}}, 0.018f, twig, 5, false);
    }
    Wheels(m, 0.21f, 0.15f, 0.4f, 0.44f, -0.44f);
    m.Hub = Hex(0x8fd3ff);
    return m;
}

/// A reindeer to ride: antlers, a shining red nose, a saddle with a bell.
SkinModel Reindeer() {
    SkinModel m;
    const Color fur = Hex(0x9c6b3e);
    const Color tan = Hex(0xe3c191);
    const Color antler = Hex(0xf0dcb4);
    m.Body.Box(Place({0.0f, 0.42f, -0.05f}), {0.8f, 0.46f, 1.38f}, fur, 0.14f);
    SidePlates(m.Body, 0.4f, -0.05f, 0.3f, 0.9f, 0.1f, tan);
    m.Body.Sphere(Place({0.0f, 0.62f, -0.75f}), glm::vec3(0.09f), White, 6, 4);
    // Neck, head, muzzle and the nose.
    m.Top.Sphere(Place({0.0f, 0.72f, 0.5f}), {0.2f, 0.24f, 0.2f}, fur, 10, 6);
    m.Top.Sphere(Place({0.0f, 0.92f, 0.62f}), {0.22f, 0.2f, 0.26f}, fur, 10, 7);
    m.Top.Sphere(Place({0.0f, 0.86f, 0.84f}), {0.15f, 0.12f, 0.13f}, tan, 8, 5);
    m.Top.Sphere(Place({0.0f, 0.9f, 0.96f}), glm::vec3(0.075f), Hex(0xff2b3a), 8, 5);
    for (float s : {-1.0f, 1.0f}) {
        m.Top.Sphere(Place({s * 0.11f, 0.99f, 0.8f}), glm::vec3(0.032f), Black, 5, 3, true);
        // The roll takes the sign too; with x alone mirrored, both ears would lean the same way.
        m.Top.Sphere(Place({s * 0.22f, 1.02f, 0.55f}, Turn(s * 35.0f, {0, 0, 1})), {0.1f, 0.04f, 0.06f}, tan, 6, 4, true);
        m.Top.Tube({{s * 0.1f, 1.06f, 0.58f}, {s * 0.2f, 1.26f, 0.52f}, {s * 0.34f, 1.4f, 0.4f}}, 0.028f, antler, 5);
        // The side branches begin on the main antler: this one at its bend, the next partway along
        // the upper stretch. Moving the main tube leaves them hanging unless they are moved as
        // well.
        m.Top.Tube({{s * 0.2f, 1.26f, 0.52f}, {s * 0.16f, 1.4f, 0.62f}}, 0.022f, antler, 5);
        m.Top.Tube({{s * 0.28f, 1.34f, 0.46f}, {s * 0.4f, 1.42f, 0.56f}}, 0.02f, antler, 5);
    }
    // Saddle and bell.
    m.Top.Box(Place({0.0f, 0.67f, -0.2f}), {0.66f, 0.07f, 0.46f}, Hex(0xd32f2f), 0.02f);
    m.Top.Box(Place({0.0f, 0.7f, -0.2f}), {0.68f, 0.03f, 0.08f}, Hex(0xffd23f));
    m.Top.Sphere(Place({0.0f, 0.6f, 0.46f}), glm::vec3(0.07f), Hex(0xffc83d), 8, 5);
    Wheels(m, 0.21f, 0.15f, 0.4f, 0.45f, -0.47f);
    m.Hub = Hex(0xe53935);
    return m;
}

/// A red sleigh with gold trim and curled runners, a sack of presents on the back.
SkinModel Sleigh() {
    SkinModel m;
    const Color paint = Hex(0xd7263d);
    const Color gold = Hex(0xffcb3d);
    const std::vector<glm::vec2> tub = {{-0.62f, 0.3f}, {0.45f, 0.3f}, {0.6f, 0.4f}, {0.55f, 0.56f}, {-0.62f, 0.56f}};
    m.Body.Extrude(Place(), tub, 0.8f, paint, 0.05f);
    SidePolygons(m.Body, 0.4f, {{-0.5f, 0.36f}, {0.38f, 0.36f}, {0.46f, 0.42f}, {0.42f, 0.5f}, {-0.5f, 0.5f}}, Shade(paint, -0.15f));
    // The curl at the front and the high back rest.
    m.Top.Extrude(Place(), {{0.45f, 0.5f}, {0.66f, 0.52f}, {0.8f, 0.72f}, {0.72f, 0.8f}, {0.56f, 0.7f}}, 0.8f, paint, 0.04f);
    // The back rest starts at y 0.52 and the curl at 0.5, both below the tub's upper edge at 0.56,
    // so that they grow out of it without a seam.
    m.Top.Extrude(Place(), {{-0.66f, 0.52f}, {-0.44f, 0.52f}, {-0.44f, 0.7f}, {-0.58f, 0.96f}, {-0.7f, 0.92f}}, 0.8f, paint, 0.04f);
    m.Top.Box(Place({0.0f, 0.6f, -0.1f}), {0.66f, 0.08f, 0.4f}, Hex(0x7b1fa2), 0.03f);
    for (float s : {-1.0f, 1.0f}) {
        m.Top.Tube({{s * 0.41f, 0.57f, -0.62f}, {s * 0.41f, 0.57f, 0.55f}, {s * 0.41f, 0.74f, 0.72f}}, 0.022f, gold, 5, false);
        // The runner, curling up at the front, on two struts.
        m.Body.Tube({{s * 0.34f, 0.08f, -0.68f}, {s * 0.34f, 0.05f, 0.45f}, {s * 0.34f, 0.14f, 0.7f}, {s * 0.34f, 0.34f, 0.8f},
                     {s * 0.34f, 0.44f, 0.7f}},
                    0.03f, gold, 5);
        // Each strut runs from the runner up to y 0.3, the underside of the tub.
        for (float z : {-0.4f, 0.3f}) m.Body.Tube({{s * 0.34f, 0.07f, z}, {s * 0.34f, 0.3f, z}}, 0.022f, gold, 5, false);
    }
    // The sack and two presents.
    m.Top.Sphere(Place({0.0f, 0.86f, -0.45f}), {0.26f, 0.26f, 0.22f}, Hex(0x8d6e63), 10, 6);
    m.Top.Sphere(Place({0.0f, 1.1f, -0.45f}), {0.07f, 0.05f, 0.07f}, Hex(0x6d4c41), 6, 3);
    m.Top.Box(Place({0.22f, 0.75f, 0.18f}, Turn(12.0f, {0, 1, 0})), {0.2f, 0.2f, 0.2f}, Hex(0x43a047), 0.02f);
    // A ribbon is a second box at the same place and turn: thin one way and 0.01 larger the other
    // two, so it stands 0.005 proud of the present. The blue present's ribbon works the same way.
    m.Top.Box(Place({0.22f, 0.75f, 0.18f}, Turn(12.0f, {0, 1, 0})), {0.21f, 0.21f, 0.05f}, gold);
    m.Top.Box(Place({-0.2f, 0.72f, 0.22f}, Turn(-20.0f, {0, 1, 0})), {0.16f, 0.16f, 0.16f}, Hex(0x1e88e5), 0.02f);
    m.Top.Box(Place({-0.2f, 0.72f, 0.22f}, Turn(-20.0f, {0, 1, 0})), {0.04f, 0.17f, 0.17f}, White);
    // The half track is narrower than on the other cars: 0.24 plus half the width of 0.12 brings
    // the wheels out to 0.30, just inside the runners, whose inner edge is at 0.31.
    Wheels(m, 0.17f, 0.12f, 0.24f, 0.4f, -0.42f);
    m.Hub = gold;
    return m;
}

/// A gingerbread house on wheels: icing trim, a snowy roof, gumdrops and a candy cane.
SkinModel Gingerbread() {
    SkinModel m;
    const Color cookie = Hex(0xc47a3a);
    const Color icing = Hex(0xfffaf2);
    m.Body.Box(Place({0.0f, 0.36f, 0.0f}), {0.9f, 0.4f, 1.46f}, cookie, 0.07f);
    for (float s : {-1.0f, 1.0f}) {
        // Eleven points, 0.13 apart, run from z -0.65 to 0.65 and alternate between heights 0.5
        // and 0.42. At x 0.462 with a radius of 0.018 the icing just bites into the wall at 0.45.
        std::vector<glm::vec3> zigzag;
        for (int i = 0; i <= 10; ++i)
            zigzag.emplace_back(s * 0.462f, i % 2 == 0 ? 0.5f : 0.42f, -0.65f + 0.13f * static_cast<float>(i));
        m.Body.Tube(zigzag, 0.018f, icing, 4, false);
    }
    // One colour for each gumdrop on the ridge; the loop that places them indexes this array
    // directly, so its count of four must not outgrow it.
    const Color drops[] = {Hex(0xff4d6d), Hex(0x4caf50), Hex(0xffd23f), Hex(0x42a5f5)};
    Lights(m.Body, 0.3f, 0.42f, 0.735f, 0.14f, 0.1f, Hex(0xffe08a));
    // The house: walls with lit windows, a white gable roof.
    m.Top.Box(Place({0.0f, 0.7f, -0.12f}), {0.74f, 0.28f, 0.9f}, cookie, 0.03f);
    for (float z : {-0.36f, 0.1f}) SidePlates(m.Top, 0.37f, z, 0.71f, 0.16f, 0.14f, Hex(0xffe08a));
    Plate(m.Top, {0.0f, 0.68f, 0.33f}, {0, 0, 1}, {1, 0, 0}, 0.16f, 0.22f, Hex(0x8d4f1f));
    // Extrude's outline lies along the car, but a gable is drawn across it. This quarter turn
    // brings the outline's first coordinate onto x and lets the roof's length of 1.04 run along z,
    // past the walls' 0.9 at both ends.
    const glm::quat alongZ = Turn(90.0f, {0, 1, 0});
    m.Top.Extrude(Place({0.0f, 0.0f, -0.12f}, alongZ), {{-0.46f, 0.82f}, {0.46f, 0.82f}, {0.0f, 1.12f}}, 1.04f, icing, 0.03f,
                  &cookie);
    for (int i = 0; i < 4; ++i)
        m.Top.Sphere(Place({0.0f, 1.12f, -0.5f + 0.25f * static_cast<float>(i)}), glm::vec3(0.06f), drops[i], 6, 4);
    // The candy cane, red and white in turns.
    for (int i = 0; i < 5; ++i) {
        // Five pieces of 0.08 stacked from 0.84 end at 1.24, exactly where the bent tube below
        // begins. The top piece has an even index and is red, like that tube.
        const float y0 = 0.84f + 0.08f * static_cast<float>(i);
        m.Top.Cylinder(Place({0.3f, y0, -0.48f}), 0.03f, 0.03f, 0.08f, i % 2 == 0 ? Hex(0xe53935) : icing, 6, false, false);
    }
    m.Top.Tube({{0.3f, 1.24f, -0.48f}, {0.3f, 1.3f, -0.44f}, {0.3f, 1.28f, -0.37f}, {0.3f, 1.22f, -0.35f}}, 0.03f, Hex(0xe53935), 6);
    Wheels(m, 0.21f, 0.15f, 0.42f, 0.47f, -0.47f);
    m.Hub = Hex(0xff8fb1);
    return m;
}

// One row of the table that maps a skin's name to its recipe.
struct Entry {
    // Only a view: the rows use string literals, which last for the whole run. A name put together
    // at run time would be left dangling.
    std::string_view name;
    std::function<SkinModel()> make;
};

// Built on the first call and kept from then on, so references into it stay valid. A new skin
// needs its recipe and one row here; the names and the lookup follow from that.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"SkinClassic", Classic}, {"SkinRacer", Racer},     {"SkinTaxi", Taxi},         {"SkinPolice", Police},
        {"SkinJeep", Jeep},       {"SkinBuggy", Buggy},     {"SkinTruck", Truck},       {"SkinRetro", Retro},
        {"SkinSnowman", Snowman}, {"SkinReindeer", Reindeer}, {"SkinSleigh", Sleigh}, {"SkinGingerbread", Gingerbread},
    };
    return entries;
}

}  // namespace

// The names in table order, collected once and then reused. No recipe runs for this, so listing
// the skins costs no mesh building.
const std::vector<std::string_view>& SkinModelNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const Entry& e : Entries()) all.push_back(e.name);
        return all;
    }();
    return names;
}

// Compares names exactly, case included, and runs the recipe anew on each call, so the caller gets
// a model of its own and should keep it rather than ask repeatedly. An unknown name gives nullopt.
std::optional<SkinModel> MakeSkinModel(std::string_view name) {
    for (const Entry& e : Entries())
        if (e.name == name) return e.make();
    return std::nullopt;
}

// Builds a wheel of unit size: tyre radius 1 and width 1, centred on the origin with its axle
// along x. The hubs stand out a little beyond that width, to 0.56 on either side.
MeshKit MakeWheel() {
    MeshKit kit;
    const Color tyre = Hex(0x2a2c31);
    const Color hub = Engine::Color::White();
    // Ten sides: round enough at the match camera's distance, and four wheels stay cheap.
    constexpr int Segments = 10;
    // Cylinders and rings are made around the y axis; these two turns lay that axis along +x and
    // -x, one for each face of the wheel.
    const glm::quat right = Engine::Rotation::FromToRotation({0, 1, 0}, {1, 0, 0});
    const glm::quat left = Engine::Rotation::FromToRotation({0, 1, 0}, {-1, 0, 0});
    // Starts at x -0.5 and grows to 0.5. It is only the tread: the sidewalls added in the loop
    // below close its ends.
    kit.Cylinder(Place({-0.5f, 0.0f, 0.0f}, right), 1.0f, 1.0f, 1.0f, tyre, Segments, false, false);
    // Corners of one flat face, `along` out from the wheel's centre. As both sides are turns and
    // not mirror images, the points run the same way round when seen from outside either face.
    const auto ring = [&](const glm::vec3& out, const glm::quat& side, float along, float radius) {
        std::vector<glm::vec3> points;
        for (int j = 0; j < Segments; ++j) {
            // Steps of 36 degrees, from 0 to 324, without repeating the first point. The two faces
            // start at opposite points of the rim, so an even Segments is needed for their corners
            // to line up across the tyre.
            const float a = 2.0f * Engine::Mathf::Pi * static_cast<float>(j) / Segments;
            points.push_back(out * along + side * glm::vec3(std::cos(a) * radius, 0.0f, std::sin(a) * radius));
        }
        return points;
    };
    for (const glm::quat& side : {right, left}) {
        const glm::vec3 out = side * glm::vec3(0, 1, 0);
        // The sidewall, then the hub standing off it.
        kit.Polygon(ring(out, side, 0.5f, 1.0f), out, tyre);
        // Starts at 0.49, just under the sidewall at 0.5, and narrows from 0.6 to 0.52 over its
        // height of 0.07.
        kit.Cylinder(Place(out * 0.49f, side), 0.6f, 0.52f, 0.07f, hub, Segments, true, false);
        // Closes the hub: 0.56 is 0.49 plus 0.07, and 0.52 is the narrow end's radius. Both must
        // follow the cylinder above.
        kit.Polygon(ring(out, side, 0.56f, 0.52f), out, hub);
    }
    return kit;
}

}  // namespace Quorvane::Content
