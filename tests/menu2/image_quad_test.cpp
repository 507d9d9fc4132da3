// Image sources and quads on the headless device: anchors rounded or not, NaN corners and
// rectangles, the filtering choice, rotation, followed points, alpha fades, gauges, digits, the
// image table lookup and point rounding.
#include "menu2/image_quad.h"

#include <cmath>
#include <numbers>

#include "menu_device_fixture.h"
#include "services/game_database.h"

namespace {

using orvane::image_quad_t;
using orvane::image_source_t;
using orvane::imageinf_t;
using orvane::screen_point_t;

// Stands for a value that was not given. NaN compares unequal even to itself, so code and tests
// have to ask with isnan.
constexpr float kNan = NAN;
constexpr D3DCOLOR kPicture = 0xFFC08040;

// One origin serves both axes. Edges left out stay NaN, which means the whole picture. The file
// name has no extension although the picture is written as quad32.png.
imageinf_t ImageRecord(uint32_t id, float origin, float l = kNan, float t = kNan, float r = kNan,
                       float b = kNan) {
  imageinf_t record;
  record.image_id = id;
  record.origin_x = record.origin_y = origin;
  record.left = l;
  record.top = t;
  record.right = r;
  record.bottom = b;
  std::snprintf(record.file, sizeof(record.file), "quad32");
  return record;
}

// Kept at namespace scope because the lambda in SetUp captures nothing and hands out a span over
// this vector. Changing the vector while a test still holds a looked-up record would leave that
// record's pointer dangling.
std::vector<imageinf_t> table;

// SetUp writes one 32 x 32 picture and puts a small image table behind the database hook; the
// tests fetch records through find_imageinf, build quads from them and compare corners, colours
// and the filter flag. TearDown puts the hook back.
class ImageQuadTest : public menu_test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // A skip in the base SetUp returns from that function only, so it has to be asked for here
    // before the work goes on.
    if (IsSkipped()) return;
    WritePicture("quad32.png", 32, 32, [](uint32_t, uint32_t) { return kPicture; });
    saved_ = GameDatabaseServices().btl_images;
    // The ids stand in signed ascending order, -5, 10, 20, 30, which the lookup relies on. Record
    // 10 has its origin at -16, half the picture's size, so its anchor is the centre; record 20
    // names its rectangle outright.
    table = {ImageRecord(static_cast<uint32_t>(-5), 0), ImageRecord(10, -16),
             ImageRecord(20, 0, 0, 0, 32, 32), ImageRecord(30, 0)};
    GameDatabaseServices().btl_images = [] { return std::span<const imageinf_t>(table); };
  }
  void TearDown() override {
    GameDatabaseServices().btl_images = saved_;
    // The cached textures go with this test's device.
    orvane::graphic::texture_cache().release_unused();
    DeviceTest::TearDown();
  }
  static std::array<float, 4> Bounds(image_quad_t& quad) { return quad.bounds(); }

 private:
  decltype(game_database_services::btl_images) saved_ = nullptr;
};

TEST_F(ImageQuadTest, AnAnchorIsRoundedUnlessTheScaleIsNegative) {
  struct Case {
    float scale;
    std::array<float, 4> bounds;
    bool filtered;
  };
  // At scale 1 the anchor (100.4, 50.6) becomes (100, 51); less the origin of 16 and half a pixel
  // that is (83.5, 34.5), and 32 more gives the far corner. At scale -1 the same sum starts from
  // the unrounded anchor and gives 83.9 and 34.1. The size stays 32, so the sign only switches the
  // rounding off, and the broken position then needs filtering.
  const Case cases[] = {{1.0f, {83.5f, 34.5f, 115.5f, 66.5f}, false},
                        {-1.0f, {83.9f, 34.1f, 115.9f, 66.1f}, true}};
  for (const Case& c : cases) {
    image_quad_t quad(orvane::find_imageinf(10), screen_point_t{100.4f, 50.6f}, c.scale);
    const std::array<float, 4> b = quad.bounds();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], c.bounds[i], 1e-4f) << c.scale << " " << i;
    EXPECT_EQ(quad.filtered, c.filtered) << c.scale;
  }
}

TEST_F(ImageQuadTest, ANanCornerCentresTheWholePicture) {
  image_source_t source;
  // With no corner given the picture is centred on the anchor: 50 - 16 - 0.5 = 33.5, and 33.5 + 32
  // = 65.5. The NaN rectangle selects the whole picture, so the last vertex reaches texture
  // coordinate 1.
  source.load("quad32", screen_point_t{50, 50}, screen_point_t{kNan, kNan},
              image_source_t::rect_t{kNan, kNan, kNan, kNan}, 1.0f);
  image_quad_t quad(source);
  EXPECT_EQ(quad.bounds(), (std::array<float, 4>{33.5f, 33.5f, 65.5f, 65.5f}));
  EXPECT_EQ(quad.vertices[3].u, 1.0f);
  EXPECT_EQ(quad.vertices[3].v, 1.0f);
}

TEST_F(ImageQuadTest, AFractionalScaleFiltersAndAWholeOneDoesNot) {
  image_quad_t quad(orvane::find_imageinf(10), screen_point_t{100, 50}, 1.0f);
  // Writing a field does not rebuild the quad; the dirty flag must be set by hand. The call to
  // empty() then does the rebuild, so it has to come before `filtered` is read.
  quad.scale = 1.5f;
  quad.dirty = true;
  EXPECT_FALSE(quad.empty());
  EXPECT_TRUE(quad.filtered);
  quad.scale = 2.0f;
  quad.dirty = true;
  EXPECT_EQ(Bounds(quad)[2] - Bounds(quad)[0], 64.0f);
  EXPECT_FALSE(quad.filtered);
}

TEST_F(ImageQuadTest, ATurnOfTwoPiIsNoTurnAndAQuarterTurnsAboutTheAnchor) {
  image_quad_t quad(orvane::find_imageinf(10), screen_point_t{100, 50}, 1.0f);
  // empty() is called for the rebuild it brings about, and the vertices are then copied, so later
  // rebuilds do not alter the reference.
  const std::vector<orvane::quad_vertex_t> straight = (quad.empty(), quad.vertices);
  quad.angle = 2.0f * std::numbers::pi_v<float>;
  quad.dirty = true;
  quad.rebuild();
  EXPECT_EQ(quad.vertices[0].x, straight[0].x);
  EXPECT_FALSE(quad.filtered);

  quad.angle = std::numbers::pi_v<float> / 2;
  quad.dirty = true;
  const std::array<float, 4> bounds = quad.bounds();
  EXPECT_EQ(bounds[0], straight[0].x) << "the bounds stay unrotated";
  // Relative to the anchor the first corner is (a, b) = (-16.5, -16.5). A quarter turn takes (a,
  // b) to (-b, a), so the corner lands at (116.5, 33.5).
  const float a = straight[0].x - 100, b = straight[0].y - 50;
  EXPECT_NEAR(quad.vertices[0].x, 100 - b, 1e-3f);
  EXPECT_NEAR(quad.vertices[0].y, 50 + a, 1e-3f);
}

TEST_F(ImageQuadTest, AFollowedPointMovesTheQuadAtItsNextRefreshButNotWhileInvisible) {
  float followed[2] = {0, 0};
  image_quad_t quad(orvane::find_imageinf(10), screen_point_t{100, 50}, 1.0f);
  // The quad keeps a pointer to the two floats and reads them again later, so the array must
  // outlive its use.
  quad.followed = followed;
  const float left = Bounds(quad)[0];
  followed[0] = 10;
  quad.set_alpha(0.0);
  quad.draw(true);
  EXPECT_EQ(quad.last_followed_x, 0.0f) << "not refreshed at alpha 0";
  quad.set_alpha(1.0);
  // The move of 10 made while the quad was invisible is caught up here and not lost.
  EXPECT_EQ(Bounds(quad)[0], left + 10);
  followed[0] = 20;
  quad.dirty = true;
  // The shift is 20 and not 30: a rebuild starts from the current point and does not add to the
  // shift already applied.
  EXPECT_EQ(Bounds(quad)[0], left + 20) << "a dirty quad builds where the point is now";
}

TEST_F(ImageQuadTest, AnAlphaChangeRecoloursACleanQuadOnly) {
  image_quad_t quad(orvane::find_imageinf(10), screen_point_t{100, 50}, 1.0f);
  quad.set_alpha(0.5);
  EXPECT_TRUE(quad.vertices.empty()) << "dirty: stored for the rebuild";
  EXPECT_FALSE(quad.empty());
  // 0.5 x 255 = 127.5 rounds to 0x80, and further down 0.25 x 255 = 63.75 rounds to 0x40.
  EXPECT_EQ(quad.vertices[0].colour, 0x80FFFFFFu);
  const float x = quad.vertices[1].x;
  quad.set_alpha(0.25);
  EXPECT_EQ(quad.vertices[1].colour, 0x40FFFFFFu);
  EXPECT_EQ(quad.vertices[1].x, x);

  // A solid quad's own alpha is multiplied by the set one: 0x80 x 0.5 = 0x40. Its corners get no
  // half-pixel shift, so an offset of 0.5 shows up as it is, and it stays unfiltered even at that
  // position.
  image_quad_t solid(orvane::solid_source_t(0, 0, 10, 10, 0x80FF0000));
  solid.offset_x = solid.offset_y = 0.5f;
  solid.set_alpha(0.5);
  EXPECT_EQ(solid.bounds(), (std::array<float, 4>{0.5f, 0.5f, 10.5f, 10.5f}));
  EXPECT_FALSE(solid.filtered);
  EXPECT_EQ(solid.vertices[0].colour, 0x40FF0000u);
}

TEST_F(ImageQuadTest, GaugesShowTheirShareOfTheWidth) {
  const imageinf_t* record = orvane::find_imageinf(20);
  // Half a unit of four gives no picture at all, although its share would be 4 of the 32 pixels.
  // Next, 3 of 4 gives 32 x 3 / 4 = 24, and 5 of 4 stops at the full 32.
  EXPECT_EQ(orvane::make_gauge_source(record, screen_point_t{}, 1.0f, 0.5f, 4.0f).texture, nullptr);
  EXPECT_EQ(orvane::make_gauge_source(record, screen_point_t{}, 1.0f, 3, 4).source.right, 24.0f);
  EXPECT_EQ(orvane::make_gauge_source(record, screen_point_t{}, 1.0f, 5, 4).source.right, 32.0f);
}

TEST_F(ImageQuadTest, NumbersGiveOneSourcePerDigit) {
  const imageinf_t* digits[10];
  for (const imageinf_t*& d : digits) d = orvane::find_imageinf(30);
  // Zero still needs one digit; a loop that stops as soon as the value is 0 would yield none.
  EXPECT_EQ(orvane::make_number_sources(0, screen_point_t{}, 1.0f, 7.0f, digits).size(), 1u);
  const std::vector<image_source_t> run =
      orvane::make_number_sources(1234, screen_point_t{100, 5}, 1.0f, -7.0f, digits);
  ASSERT_EQ(run.size(), 4u);
  // With a negative step the last digit stands on the given point and the earlier ones run to the
  // left: 100 - 3 x 7 = 79 for the first. The list stays in reading order.
  const float xs[] = {79, 86, 93, 100};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(run[i].position.x, xs[i]);
    EXPECT_EQ(run[i].scale, -1.0f) << "never rounded";
  }
}

TEST_F(ImageQuadTest, LookupsRoundingAndEmptyQuads) {
  EXPECT_NE(orvane::find_imageinf(20), nullptr);
  // The misses cover an id between two records (15), one past the end (40) and, below, one just
  // after the negative entry (-4).
  EXPECT_EQ(orvane::find_imageinf(15), nullptr);
  EXPECT_EQ(orvane::find_imageinf(40), nullptr);
  EXPECT_NE(orvane::find_imageinf(static_cast<uint32_t>(-5)), nullptr)
      << "a negative id stands first in the table's signed order";
  EXPECT_EQ(orvane::find_imageinf(static_cast<uint32_t>(-4)), nullptr);
  // Ties go to the even neighbour: 2.5 gives 2 and -3.5 gives -4, where rounding half up would
  // give 3 and -3.
  const screen_point_t rounded = orvane::round_point(screen_point_t{2.5f, -3.5f});
  EXPECT_EQ(rounded.x, 2.0f);
  EXPECT_EQ(rounded.y, -4.0f);
  // The lookup returns null here, and the quad must accept that: it stays empty and its bounds are
  // NaN, not zero.
  image_quad_t missing(orvane::find_imageinf(15), screen_point_t{}, 1.0f);
  EXPECT_TRUE(missing.empty());
  EXPECT_TRUE(std::isnan(missing.bounds()[0]));
}

TEST_F(ImageQuadTest, DrawingPutsThePictureOnScreenAndKeepsTheDeviceState) {
  image_quad_t quad(orvane::find_imageinf(20), screen_point_t{40, 40}, 1.0f);
  // Set beforehand so that the check after drawing can tell whether draw() put the caller's vertex
  // format back.
  device_->SetFVF(0x102);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  quad.draw(true);
  device_->EndScene();
  uint32_t fvf = 0;
  device_->GetFVF(&fvf);
  EXPECT_EQ(fvf, 0x102u);
  pixels_ = headless_device::ReadBackBuffer(device_);
  // From 40 the picture reaches to 72, so x = 50 lies inside and x = 80 outside.
  EXPECT_TRUE(Near(Pixel(50, 50), kPicture));
  EXPECT_TRUE(Near(Pixel(80, 50), 0xFF000000));
}

}  // namespace
