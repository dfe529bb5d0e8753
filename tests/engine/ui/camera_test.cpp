#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class CameraTest : public UiTest {};

TEST_F(CameraTest, DrawsItsCanvasesLaidOutForItsOwnSize)
{
    // A canvas made for 100 x 100: left half red, right half blue, in the middle of a wide screen.
    Canvas& shared = make_canvas("Shared", 1);
    shared.scale_mode = CanvasScaleMode::ScaleWithScreenSize;
    shared.reference_resolution = {100, 100};
    shared.match_width_or_height = 1;
    Image& left = eng().create_object("Left", &shared.object()).add_component<Image>();
    left.transform().set_anchors({0, 0}, {0.5f, 1});
    left.transform().set_size_delta({0, 0});
    left.set_color({1, 0, 0, 1});
    Image& right = eng().create_object("Right", &shared.object()).add_component<Image>();
    right.transform().set_anchors({0.5f, 0}, {1, 1});
    right.transform().set_size_delta({0, 0});
    right.set_color({0, 0, 1, 1});
    // Drawn on the screen, on top, but not by the camera.
    Canvas& top = make_canvas("Top", 2);
    image_at("Screen only", {0, 0, 20, 20}, {0, 1, 0, 1}, &top.object());
    frames(1);
    Rect on_screen = screen_rect(left.object());

    Camera camera;
    camera.canvases.push_back(&shared);
    camera.size = {500, 500};
    camera.background = Color::black();
    PicturePtr shot = camera.render();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 500);
    EXPECT_EQ(shot->height(), 500);
    EXPECT_EQ(shot->pixel(5, 5), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shot->pixel(240, 490), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shot->pixel(260, 10), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(shot->pixel(490, 490), (Color32{0, 0, 255, 255}));

    // The screen is as it was: the canvas back at the screen's size, the other canvas drawn.
    expect_rect_near(screen_rect(left.object()), on_screen);
    PicturePtr screen = eng().module<Renderer>().capture();
    EXPECT_EQ(screen->width(), 200);
    EXPECT_EQ(screen->pixel(5, 5), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(screen->pixel(70, 50), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(screen->pixel(150, 50), (Color32{0, 0, 255, 255}));

    // Another size, and a canvas that is gone.
    camera.size = {64, 32};
    shot = camera.render();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 64);
    EXPECT_EQ(shot->pixel(20, 16), (Color32{255, 0, 0, 255}));
    destroy(shared.object());
    frames(1);
    shot = camera.render();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixel(20, 16), (Color32{0, 0, 0, 255}));
}

} // namespace
