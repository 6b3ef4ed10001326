/*
 * Loads pictures through ImageLoader from a temporary install folder and from a local HTTPS
 * server, and checks the decoded size and pixels or the reported error. The fixture sets up both
 * sources and points the HTTP options at the server's own certificate. Results arrive as events
 * while the Runtime takes its turns, so most tests go through loadAndWait(), which turns it until
 * one event is seen.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "HttpsServer.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "platform/store/Files.h"
#include "platform/net/Http.h"
#include "platform/net/ImageLoader.h"
#include "platform/time/Runtime.h"

using namespace plat;

namespace {

// A w x h PNG, opaque red with one green pixel at (1, 0).
std::string png(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 1, 0);
  cairo_rectangle(cr, 1, 0, 1, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::string out = pngOf(s);
  cairo_surface_destroy(s);
  return out;
}

// A PNG whose header claims 20000 x 20000 pixels.
std::string hugePng() {
  // There is no pixel data at all, so a loader can judge this picture only by its header; at four
  // bytes a pixel the claimed size would need 1.6 GB.
  return kPngSignature + pngChunk("IHDR", pngHeader(20000, 20000)) + pngChunk("IEND", "");
}

class ImageLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    server.server().Get("/p.png", [](auto&, auto& res) { res.set_content(png(3, 2), "image/png"); });
    server.server().Get("/huge.png", [](auto&, auto& res) { res.set_content(hugePng(), "image/png"); });
    server.server().Get("/junk.png", [](auto&, auto& res) { res.set_content("junk", "image/png"); });
    // This adds a catch-all route, so it follows the three fixed ones, which would otherwise never
    // be reached, and comes before start().
    server.serveFiles();
    server.start();
    saved = Http::options();
    Http::options().caFile = server.caFile();
    Files::setInstallDir(assets.path());
    ASSERT_TRUE(Files::write(assets / "pic/a.png", png(3, 2)));
    ASSERT_TRUE(Files::write(assets / "pic/v.svg",
                             "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='4'>"
                             "<rect width='10' height='4' fill='#00f'/></svg>"));
  }
  void TearDown() override { Http::options() = saved; }

  std::string loadAndWait(ImageLoader& l, const std::string& what, double scale = 1) {
    std::string seen;
    // The handlers write to seen by reference; c is declared after it and so is destroyed first.
    Connections c;
    c += l.on(events::COMPLETE, [&](Event&) { seen = "complete"; });
    c += l.on(events::IO_ERROR, [&](Event&) { seen = "ioError"; });
    l.load(what, scale);
    EXPECT_EQ(seen, "") << what << ": reported inside load()";
    // Waits at most about 5 seconds (500 turns with 10 ms sleeps). On a timeout the result is an
    // empty string, which matches neither event name and fails the caller's check.
    for (int i = 0; i < 500 && seen.empty(); ++i) {
      rt.turn();
      if (seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return seen;
  }

  Runtime rt{std::make_unique<ManualClock>()};
  HttpsServer server;
  TempDir assets;
  HttpOptions saved;
};

}  // namespace

TEST_F(ImageLoaderTest, PicturesFromFilesAndHttps) {
  struct Case {
    std::string what;
    double scale;
    int w, h;
  };
  const Case cases[] = {{"pic/a.png", 1, 3, 2}, {server.url("/p.png"), 1, 3, 2}, {"pic/v.svg", 2, 20, 8}};
  for (auto& c : cases) {
    ImageLoader l;
    ASSERT_EQ(loadAndWait(l, c.what, c.scale), "complete") << c.what << ": " << l.error();
    ASSERT_TRUE(l.bitmap());
    EXPECT_EQ(l.bitmap()->width(), c.w) << c.what;
    EXPECT_EQ(l.bitmap()->height(), c.h) << c.what;
    // The SVG, the one case with another scale, is plain blue, so the red and green pixels are
    // looked for only in the PNGs.
    if (c.scale == 1) {
      EXPECT_EQ(l.bitmap()->getPixel32(0, 0), 0xFFFF0000u) << c.what;
      EXPECT_EQ(l.bitmap()->getPixel32(1, 0), 0xFF00FF00u) << c.what;
    }
  }
}

TEST_F(ImageLoaderTest, FailuresReportWithText) {
  // In order: a file that does not exist, a header claiming too many pixels, a body that is no
  // picture, a path the catch-all answers with 404, and a plain http address.
  const std::string cases[] = {"pic/missing.png", server.url("/huge.png"), server.url("/junk.png"),
                               server.url("/nothing.png"), "http://127.0.0.1/p.png"};
  for (auto& what : cases) {
    ImageLoader l;
    EXPECT_EQ(loadAndWait(l, what), "ioError") << what;
    EXPECT_FALSE(l.bitmap()) << what;
    EXPECT_FALSE(l.error().empty()) << what;
  }
}

// A downloaded picture is decoded by its bytes, whatever its address ends in: a PNG named .svg loads,
// and an SVG is refused before any parser sees it, so a picture embedded in it escapes no size check
// and entities that loop reach no library.
TEST_F(ImageLoaderTest, DownloadedPicturesAreOnlyPngOrJpegByTheirBytes) {
  const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='4'/>";
  const std::string embedding =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
      "width='82' height='82'><image width='82' height='82' xlink:href='data:image/png;base64,"
      "iVBORw0KGgoAAAANSUhEUgAATiAAAE4gCAYAAAA='/></svg>";
  const std::string entities =
      "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a '&b;'><!ENTITY b '&a;'>]>"
      "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>&a;</svg>";
  struct Case {
    std::string path, body;
    bool loads;
  };
  const Case cases[] = {{"/any/png.svg", png(3, 2), true},      {"/any/svg.svg", svg, false},
                        {"/any/svg.png", svg, false},           {"/any/embedding.svg", embedding, false},
                        {"/any/entities.svg", entities, false}, {"/any/svg.svg?x=1", svg, false}};
  // The server looks bodies up by path without the query, so "/any/svg.svg?x=1" is stored as
  // "/any/svg.svg", the same body as the second case.
  for (auto& c : cases) server.serve(c.path.substr(0, c.path.find('?')), c.body);
  for (auto& c : cases) {
    ImageLoader l;
    EXPECT_EQ(loadAndWait(l, server.url(c.path)), c.loads ? "complete" : "ioError")
        << c.path << ": " << l.error();
    if (c.loads) {
      ASSERT_TRUE(l.bitmap());
      EXPECT_EQ(l.bitmap()->width(), 3);
    } else {
      // The exact text matters: it shows that the check of the bytes refused the picture, and not
      // a later parser or a failed download.
      EXPECT_EQ(l.error(), "not a PNG or JPEG picture") << c.path;
    }
  }
}

TEST_F(ImageLoaderTest, CancelledOrDestroyedLoadersNeverReport) {
  int reports = 0;
  auto l = std::make_unique<ImageLoader>();
  auto c = l->on(events::COMPLETE, [&](Event&) { ++reports; });
  l->load("pic/a.png");
  l->cancel();
  EXPECT_FALSE(l->loading());
  l->load(server.url("/p.png"));
  l.reset();
  // Gives results still under way a chance to arrive. The first load was cancelled and the second
  // lost its loader, so neither may reach the handler.
  rt.advance(50);
  EXPECT_EQ(reports, 0);
}
