#include <filesystem>

#include "NetTestEnv.h"
#include "helpers/CacheHelper.h"
#include "modules/promo/DataManager.h"
#include "modules/promo/ImagesLoader.h"
#include "modules/promo/PromoSettings.h"
#include "platform/display/Renderer.h"
#include "platform/text/TextField.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"

namespace {

// A w x h PNG of one colour.
std::string png(int w, int h, double r) {
  plat::BitmapData b(w, h, false, 0xFF000000u | (static_cast<std::uint32_t>(r * 255) << 16) | 0x8000u);
  TempDir tmp;
  if (!plat::writePng(b.surface(), tmp / "p.png")) return "";
  return plat::Files::read(tmp / "p.png").value_or("");
}

struct Settings {
  std::string display = "yes", action = "appList", posY = "150";
  std::string tile1 = "a_82.png", tile2 = "b_82.png", promoted = "p_110.png";
  std::string link = "market://details?id=com.norvane.p", tileLink = "https://example.com/a";
  std::string message = "&lt;b&gt;Hi&lt;/b&gt;", name = "P";
  std::string moreApps;  // further <app> elements after the two
  std::string skip = "<skipButtonX>1250</skipButtonX><skipButtonY>10</skipButtonY>"
                     "<skipButtonWidth>10</skipButtonWidth><skipButtonHeight>90</skipButtonHeight>";
  std::string text() const {
    return "<?xml version='1.0' encoding='utf-8'?><promoSettings><banner><display>" + display +
           "</display><leftRight>right</leftRight><clickAction>" + action + "</clickAction><posY>" + posY +
           "</posY></banner><promotedApp><image110px>" + promoted + "</image110px><messageBanner>" + message +
           "</messageBanner><messageAppList>M</messageAppList>"
           "<name>" + name + "</name><link>" + link + "</link><tabText>T</tabText></promotedApp>"
           "<fullScreenBanner><image1024x768>f_1024.png</image1024x768><tryButtonX>10</tryButtonX>"
           "<tryButtonY>20</tryButtonY><tryButtonWidth>30</tryButtonWidth><tryButtonHeight>40</tryButtonHeight>"
           "</fullScreenBanner><fullScreenBanner_1280><image1280x800>f_1280.png</image1280x800>"
           "<tryButtonX>-5</tryButtonX><tryButtonY>700</tryButtonY><tryButtonWidth>5000</tryButtonWidth>"
           "<tryButtonHeight>abc</tryButtonHeight>" + skip + "</fullScreenBanner_1280>"
           "<appList><app><name>A</name><link>" + tileLink + "</link><category>Reading</category><image82px>" +
           tile1 + "</image82px></app><!-- a comment --><app><name>B</name><link>market://details?id=b</link>"
           "<category></category><image82px>" + tile2 + "</image82px></app>" + moreApps + "</appList></promoSettings>";
  }
};

const std::string kRoot = "/ng/promo/";

class DataManagerTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    saved = {ProjectVars::assetVersion, std::to_string(GlobalConsts::STAGE_WIDTH),
             std::to_string(GlobalConsts::STAGE_HEIGHT)};
    wide();
    PromoSettings::rootDir = url(kRoot);
    newRun();
  }
  void TearDown() override {
    ProjectVars::assetVersion = saved[0];
    GlobalConsts::STAGE_WIDTH = std::stoi(saved[1]);
    GlobalConsts::STAGE_HEIGHT = std::stoi(saved[2]);
    PromoSettings::apps.clear();
    PromoSettings::pictures = {};
    NetTest::TearDown();
  }
  static void layout(bool tv) {
    ProjectVars::assetVersion = tv ? "_TV" : "";
    GlobalConsts::STAGE_WIDTH = tv ? 1024 : 1280;
    GlobalConsts::STAGE_HEIGHT = tv ? 768 : 800;
  }
  static void wide() { layout(false); }
  // Like a new start: promoDir back to the application id's folder.
  void newRun() { PromoSettings::promoDir = "3926B/"; }
  // Serves the settings and every picture they name in a folder.
  void serveFolder(const std::string& folder, const Settings& s) {
    serve(kRoot + folder + "promoSettings.xml", s.text());
    double shade = 0.1;
    for (auto n : {"a_82.png", "b_82.png", "p_110.png", "f_1024.png", "f_1280.png"})
      serve(kRoot + folder + "images/" + n, png(n[0] == 'f' ? 16 : 4, n[0] == 'f' ? 10 : 4, shade += 0.1));
  }
  std::vector<std::string> picturesOf(const std::string& folder, std::vector<std::string> names) {
    std::vector<std::string> out;
    for (auto& n : names) out.push_back(kRoot + folder + "images/" + n);
    return out;
  }
  // One run of the flow: the event it ended with ("" for none).
  std::string run() {
    clearRequests();
    traces.clear();
    std::string seen;
    DataManager dm;
    plat::Connections c;
    c += dm.on(DataManagerEvent::DATA_READY, [&](plat::Event&) { seen += "dataReady"; });
    c += dm.on(DataManagerEvent::PROMO_DISABLED, [&](plat::Event&) { seen += "promoDisabled"; });
    dm.init();
    EXPECT_EQ(seen, "") << "reported inside init()";
    settle();
    return seen;
  }
  bool cached(const std::string& key) const { return plat::Files::exists(cachePath("promo/" + key)); }

  std::vector<std::string> saved;
};

const std::vector<std::string> kPictures = {"a_82.png", "b_82.png", "p_110.png"};
// What a run in the wide layout fetches: the tiles, the promoted app, then the full-screen picture of
// the layout, whatever the click action.
const std::vector<std::string> kFetched = {"a_82.png", "b_82.png", "p_110.png", "f_1280.png"};

TEST_F(DataManagerTest, FirstRunOfflineThenOnlineThenFromTheCache) {
  serveFolder("3926B/", {});
  offline();
  EXPECT_EQ(run(), "");
  EXPECT_TRUE(requested().empty());
  EXPECT_TRUE(plat::Files::isDir(cachePath("promo/")));
  EXPECT_TRUE(traced("XML neni nacachovano, ale neni pripojeno pres Wifi, nic se nestahuje"));

  NetHelper::hasWifiAlwaysTrue = true;
  plat::NetInterfaces::inject(std::nullopt);
  newRun();
  EXPECT_EQ(run(), "dataReady");
  auto expected = std::vector<std::string>{kRoot + "3926B/promoSettings.xml"};
  for (auto& p : picturesOf("3926B/", kFetched)) expected.push_back(p);
  EXPECT_EQ(requested(), expected) << "settings first, then tiles, the promoted app, the full-screen picture";
  EXPECT_TRUE(traced("XML neni nacachovano, stahuje se"));
  EXPECT_TRUE(traced("nastaveni reklamy stazeno"));
  EXPECT_TRUE(traced("soubor a_82.png stazen"));
  EXPECT_TRUE(traced("all loaded"));
  for (auto& n : kFetched) EXPECT_TRUE(cached("images/" + n)) << n;

  // The values and the pictures handed over.
  EXPECT_TRUE(PromoSettings::bannerDisplay);
  EXPECT_EQ(PromoSettings::bannerClickAction, "appList");
  EXPECT_EQ(PromoSettings::bannerPosY, 150);
  EXPECT_EQ(PromoSettings::promotedAppMessageBanner, "<b>Hi</b>");
  EXPECT_EQ(PromoSettings::promotedAppLink, "market://details?id=com.norvane.p");
  EXPECT_EQ(PromoSettings::fullBannerImageName, "f_1280.png");
  ASSERT_EQ(PromoSettings::apps.size(), 2u);
  EXPECT_EQ(PromoSettings::apps[0].appName, "A");
  EXPECT_EQ(PromoSettings::apps[0].category, "Reading");
  EXPECT_EQ(PromoSettings::apps[1].category, "");
  ASSERT_TRUE(PromoSettings::apps[0].image);
  EXPECT_EQ(PromoSettings::apps[0].image->width(), 4);
  ASSERT_TRUE(PromoSettings::pictures.banner);
  EXPECT_EQ(PromoSettings::pictures.appListPromoted, PromoSettings::pictures.banner);
  EXPECT_FALSE(PromoSettings::pictures.fullBanner) << "fetched, yet only the full-screen banner takes it";

  // A later run: everything from the cache, no request, still on a later turn.
  auto before = PromoSettings::apps[1].image->getPixel32(0, 0);
  newRun();
  EXPECT_EQ(run(), "dataReady");
  EXPECT_TRUE(requested().empty());
  EXPECT_TRUE(traced("pouziva se nacachovane XML"));
  ASSERT_TRUE(PromoSettings::apps[1].image);
  EXPECT_EQ(PromoSettings::apps[1].image->getPixel32(0, 0), before);
}

TEST_F(DataManagerTest, AMissingPictureFetchesAllAgainFromTheFolderTheSettingsCameFrom) {
  for (const std::string folder : {"3926B/", "default/"}) {
    SCOPED_TRACE(folder);
    CacheHelper::deleteCacheDir();
    unserveAll();
    serveFolder(folder, {});
    newRun();
    EXPECT_EQ(run(), "dataReady");
    if (folder == "default/") {
      EXPECT_EQ(requested().at(0), kRoot + "3926B/promoSettings.xml");
      EXPECT_EQ(requested().at(1), kRoot + "default/promoSettings.xml");
      EXPECT_TRUE(traced("zkousi se default"));
    }
    plat::Files::remove(cachePath("promo/images/b_82.png"));
    newRun();
    EXPECT_EQ(run(), "dataReady");
    EXPECT_EQ(requested(), picturesOf(folder, kFetched));
    EXPECT_TRUE(cached("images/b_82.png"));
  }
}

TEST_F(DataManagerTest, DeadEndsAndTheirCache) {
  // Neither folder has the settings: nothing cached, no event.
  newRun();
  EXPECT_EQ(run(), "");
  EXPECT_EQ(requested(), (std::vector<std::string>{kRoot + "3926B/promoSettings.xml",
                                                   kRoot + "default/promoSettings.xml"}));
  EXPECT_TRUE(traced("nastaveni v adresari default neexistuje, neni mozne nastavit reklamu"));
  EXPECT_FALSE(cached("promoSettings.xml"));

  // Settings and pictures in the cache; then the cached settings are cut short and the server sends
  // junk: the broken file is deleted and fetched again, the junk is dropped, the pictures stay.
  serveFolder("3926B/", {});
  newRun();
  ASSERT_EQ(run(), "dataReady");
  auto full = plat::Files::read(cachePath("promo/promoSettings.xml"));
  ASSERT_TRUE(full);
  ASSERT_TRUE(plat::Files::write(cachePath("promo/promoSettings.xml"), full->substr(0, full->size() / 2)));
  serve(kRoot + "3926B/promoSettings.xml", "<promoSettings><banner>");
  newRun();
  EXPECT_EQ(run(), "");
  EXPECT_EQ(requested(), std::vector<std::string>{kRoot + "3926B/promoSettings.xml"});
  EXPECT_FALSE(cached("promoSettings.xml"));
  for (auto& n : kPictures) EXPECT_TRUE(cached("images/" + n)) << "a failed download keeps the cache: " << n;

  // The settings again, but one picture fails mid-list: no event, the ones before it cached.
  CacheHelper::deleteCacheDir();
  serveFolder("3926B/", {});
  unserve(kRoot + "3926B/images/b_82.png");
  newRun();
  EXPECT_EQ(run(), "");
  EXPECT_EQ(requested().size(), 3u) << "settings, a_82, b_82 and no further";
  EXPECT_TRUE(cached("images/a_82.png"));
  EXPECT_FALSE(cached("images/p_110.png"));
  EXPECT_TRUE(traced("CHYBA - obrazek " + url(kRoot + "3926B/images/b_82.png") +
                     " nebyl nalezen a nemohl byt proto stazen"));

  // A picture missing offline: nothing requested, no event, the settings stay.
  offline();
  newRun();
  EXPECT_EQ(run(), "");
  EXPECT_TRUE(requested().empty());
  EXPECT_TRUE(cached("promoSettings.xml"));
}

TEST_F(DataManagerTest, SwitchedOffAndExpired) {
  Settings off;
  off.display = "no";
  serveFolder("3926B/", off);
  newRun();
  EXPECT_EQ(run(), "promoDisabled");
  EXPECT_EQ(requested(), std::vector<std::string>{kRoot + "3926B/promoSettings.xml"});
  newRun();
  EXPECT_EQ(run(), "promoDisabled");
  EXPECT_TRUE(requested().empty()) << "the switch stays cached";

  // Three days later the start-up expiry drops the folder and the new settings are fetched.
  serveFolder("3926B/", {});
  auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 3 + 1);
  std::filesystem::last_write_time(cachePath("promo/"), old);
  CacheHelper::deleteCacheIfOlderThan(60 * 24 * 3, PromoSettings::PROMO_SUBDIR);
  newRun();
  EXPECT_EQ(run(), "dataReady");
  EXPECT_EQ(requested().size(), 5u);
}

// The full-screen picture of the running layout is fetched and cached whatever the click action;
// the full-screen banner, which only the action "fullScreenBanner" builds, takes it.
TEST_F(DataManagerTest, FullScreenPictureOfTheRunningLayoutWhateverTheAction) {
  struct Case {
    bool tv;
    std::string action;
    bool shown;
  };
  const Case cases[] = {{false, "fullScreenBanner", true},
                        {true, "fullScreenBanner", true},
                        {false, "appList", false},
                        {true, "appList", false},
                        {true, "promotedAppLink", false},
                        {false, "somethingElse", false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.action + (c.tv ? " 4:3" : " wide"));
    CacheHelper::deleteCacheDir();
    layout(c.tv);
    Settings s;
    s.action = c.action;
    serveFolder("3926B/", s);
    newRun();
    EXPECT_EQ(run(), "dataReady");
    const std::string picture = c.tv ? "f_1024.png" : "f_1280.png";
    auto want = picturesOf("3926B/", kPictures);
    want.push_back(kRoot + "3926B/images/" + picture);
    auto got = requested();
    got.erase(got.begin());
    EXPECT_EQ(got, want);
    EXPECT_TRUE(cached("images/" + picture));
    EXPECT_EQ(PromoSettings::fullBannerImageName, picture);
    EXPECT_EQ(bool(PromoSettings::pictures.fullBanner), c.shown);
    if (c.tv) {
      EXPECT_EQ(PromoSettings::fullBannerTryBtnRect.x, 10);
      EXPECT_EQ(PromoSettings::fullBannerTryBtnRect.height, 40);
      // No skip area in the file: 64 x 64 at the origin.
      EXPECT_EQ(PromoSettings::fullBannerSkipBtnRect.width, 64);
      EXPECT_EQ(PromoSettings::fullBannerSkipBtnRect.height, 64);
    }
  }
  wide();
}

// A picture larger than it is ever shown is scaled down to fit its largest shown size, with its aspect
// ratio, before it is kept and cached; one that fits is kept as it came.
TEST_F(DataManagerTest, OversizedPicturesAreKeptAndCachedAtTheirLargestShownSize) {
  struct Case {
    const char* what;
    bool tv;
    std::string action, name, tile1;
    int w, h, wantW, wantH;
  };
  const Case cases[] = {
      {"tile", false, "appList", "a_82.png", "a_82.png", 1000, 1000, 82, 82},
      {"wide tile", false, "appList", "b_82.png", "a_82.png", 400, 100, 82, 21},
      {"thin tile", false, "appList", "b_82.png", "a_82.png", 1281, 4, 82, 1},
      {"tile at its size", false, "appList", "a_82.png", "a_82.png", 82, 82, 82, 82},
      {"promoted app", false, "appList", "p_110.png", "a_82.png", 900, 600, 110, 73},
      {"promoted app, also a tile", false, "appList", "p_110.png", "p_110.png", 300, 300, 110, 110},
      {"full-screen, double size", false, "fullScreenBanner", "f_1280.png", "a_82.png", 2560, 1600, 1280, 800},
      {"full-screen 4:3, too high", true, "fullScreenBanner", "f_1024.png", "a_82.png", 1024, 1536, 512, 768},
      {"full-screen at the stage size", false, "fullScreenBanner", "f_1280.png", "a_82.png", 1280, 800, 1280, 800},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    CacheHelper::deleteCacheDir();
    layout(c.tv);
    Settings s;
    s.action = c.action;
    s.tile1 = c.tile1;
    serveFolder("3926B/", s);
    serve(kRoot + "3926B/images/" + c.name, png(c.w, c.h, 0.6));
    const std::uint32_t colour = 0xFF998000u;
    auto pictureOf = [&](const std::string& name) -> plat::BitmapDataPtr {
      if (name == PromoSettings::promotedAppImageName) return PromoSettings::pictures.banner;
      if (name == PromoSettings::fullBannerImageName) return PromoSettings::pictures.fullBanner;
      for (auto& a : PromoSettings::apps)
        if (a.imageFileName == name) return a.image;
      return nullptr;
    };
    auto check = [&](const plat::BitmapDataPtr& p) {
      ASSERT_TRUE(p);
      EXPECT_EQ(p->width(), c.wantW);
      EXPECT_EQ(p->height(), c.wantH);
      // One colour to the edges: nothing skipped and nothing blended in from outside.
      for (auto [x, y] : {std::pair{0, 0}, {c.wantW / 2, c.wantH / 2}, {c.wantW - 1, c.wantH - 1}})
        EXPECT_EQ(p->getPixel32(x, y), colour) << x << "," << y;
    };

    newRun();
    ASSERT_EQ(run(), "dataReady");
    check(pictureOf(c.name));
    if (c.tile1 == c.name) {
      EXPECT_EQ(PromoSettings::apps[0].image, pictureOf(c.name)) << "one picture for both";
    }
    const bool scaled = c.w != c.wantW;
    EXPECT_EQ(traced("obrazek " + c.name + " " + std::to_string(c.w) + "x" + std::to_string(c.h) + " zmensen na " +
                     std::to_string(c.wantW) + "x" + std::to_string(c.wantH)),
              scaled);
    check(CacheHelper::getBitmapFromCache("promo/images/" + c.name));

    newRun();
    EXPECT_EQ(run(), "dataReady");
    EXPECT_TRUE(requested().empty()) << "the cached picture fits its place";
    check(pictureOf(c.name));
  }
  wide();

  // A cached picture larger than its place (an earlier run's) counts as missing: all are fetched again.
  CacheHelper::deleteCacheDir();
  serveFolder("3926B/", {});
  ASSERT_EQ(run(), "dataReady");
  ASSERT_TRUE(CacheHelper::cacheBitmap("promo/images/b_82.png", plat::BitmapData(83, 10)));
  newRun();
  EXPECT_EQ(run(), "dataReady");
  EXPECT_TRUE(traced("soubor promo/images/b_82.png neni platny obrazek"));
  EXPECT_EQ(requested(), picturesOf("3926B/", kFetched));
  ASSERT_TRUE(PromoSettings::apps.at(1).image);
  EXPECT_EQ(PromoSettings::apps[1].image->width(), 4);
}

// A list longer than any real one: the first apps are taken, the rest left out with a log line and
// their pictures never requested.
TEST_F(DataManagerTest, TooLongAppListIsCut) {
  struct Case {
    std::size_t apps;
    std::string line;
  };
  const auto max = PromoSettings::MAX_APPS;
  const Case cases[] = {{max, ""}, {max + 1, "seznam aplikaci: 1 aplikaci nad 100 vynechano"},
                        {3 * max, "seznam aplikaci: 200 aplikaci nad 100 vynechano"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.apps);
    CacheHelper::deleteCacheDir();
    Settings s;
    for (std::size_t i = 2; i < c.apps; ++i)
      s.moreApps += "<app><name>X" + std::to_string(i) + "</name><image82px>" +
                    (i + 1 == c.apps ? "z_82.png" : "") + "</image82px></app>";
    serveFolder("3926B/", s);
    serve(kRoot + "3926B/images/z_82.png", png(4, 4, 0.9));
    newRun();
    EXPECT_EQ(run(), "dataReady");
    ASSERT_EQ(PromoSettings::apps.size(), max);
    EXPECT_EQ(PromoSettings::apps.back().appName, "X" + std::to_string(max - 1));
    auto want = picturesOf("3926B/", kFetched);
    if (c.apps == max) want.insert(want.begin() + 2, kRoot + "3926B/images/z_82.png");
    auto got = requested();
    got.erase(got.begin());
    EXPECT_EQ(got, want);
    bool logged = false;
    for (auto& l : traces) logged = logged || l.rfind("seznam aplikaci:", 0) == 0;
    EXPECT_EQ(logged, !c.line.empty());
    EXPECT_TRUE(c.line.empty() || traced(c.line)) << c.line;
  }
}

// A name listed for several apps and for the promoted app: one request, one cache file, one read,
// one picture for every place (at the largest of its bounds).
TEST_F(DataManagerTest, ANameListedTwiceIsFetchedAndReadOnce) {
  Settings s;
  s.tile2 = s.promoted = s.tile1;
  s.moreApps = "<app><name>C</name><image82px>a_82.png</image82px></app>";
  serveFolder("3926B/", s);
  serve(kRoot + "3926B/images/a_82.png", png(300, 300, 0.6));
  auto count = [&](const std::string& line) { return std::count(traces.begin(), traces.end(), line); };

  ASSERT_EQ(run(), "dataReady");
  auto got = requested();
  EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.end()), picturesOf("3926B/", {"a_82.png", "f_1280.png"}));
  EXPECT_EQ(count("soubor a_82.png stazen"), 1);
  EXPECT_EQ(count("soubor promo/images/a_82.png ulozen do cache"), 1);
  ASSERT_EQ(PromoSettings::apps.size(), 3u);
  ASSERT_TRUE(PromoSettings::pictures.banner);
  EXPECT_EQ(PromoSettings::pictures.banner->width(), PromoSettings::PROMOTED_IMAGE_SIDE);
  for (auto& a : PromoSettings::apps) EXPECT_EQ(a.image, PromoSettings::pictures.banner) << a.appName;

  newRun();
  ASSERT_EQ(run(), "dataReady");
  EXPECT_TRUE(requested().empty());
  EXPECT_EQ(count("soubor promo/images/a_82.png nacten z cache"), 1);
  for (auto& a : PromoSettings::apps) EXPECT_EQ(a.image, PromoSettings::pictures.banner) << a.appName;
}

// Inflating the cached pictures and scaling and compressing a downloaded one are worker jobs: the
// main loop keeps turning meanwhile, and a loader destroyed at any step hears and leaves nothing.
TEST_F(DataManagerTest, PicturesAreReadScaledAndCompressedOnAWorker) {
  serveFolder("3926B/", {});
  serve(kRoot + "3926B/images/a_82.png", png(400, 400, 0.6));
  const std::map<std::string, PictureBound> bounds = {{"a_82.png", {82, 82}}, {"b_82.png", {82, 82}},
                                                      {"p_110.png", {110, 110}}};
  ASSERT_EQ(run(), "dataReady");
  auto count = [&](const std::string& line) { return std::count(traces.begin(), traces.end(), line); };

  // From the cache: nothing read inside the call; the result one turn later.
  {
    traces.clear();
    int heard = 0;
    ImagesLoader loader(kPictures, bounds);
    auto c = loader.on(ImagesLoaderEvent::RETRIEVED, [&](plat::Event&) { ++heard; });
    loader.retrieveImages();
    EXPECT_EQ(plat::Background::outstanding(), 1);
    EXPECT_TRUE(traces.empty()) << traces.front();
    EXPECT_TRUE(loader.loadedImages().empty());
    runtime->turn();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(count("soubor promo/images/p_110.png nacten z cache"), 1);
    EXPECT_EQ(loader.loadedImages().size(), kPictures.size());
  }

  // Downloaded: the picture that arrived is scaled and compressed by a job of its own; kept, cached
  // and logged when that job is back.
  CacheHelper::deleteCacheDir("promo/images/");
  {
    traces.clear();
    clearRequests();
    ImagesLoader loader(kPictures, bounds);
    loader.retrieveImages();
    runtime->turn();  // the cache read: a.png missing, its request started
    runtime->turn();  // the picture arrived
    EXPECT_EQ(requested(), picturesOf("3926B/", {"a_82.png"}));
    EXPECT_EQ(plat::Background::outstanding(), 1);
    EXPECT_EQ(count("soubor a_82.png stazen"), 0);
    EXPECT_FALSE(cached("images/a_82.png"));
    runtime->turn();
    EXPECT_EQ(count("obrazek a_82.png 400x400 zmensen na 82x82"), 1);
    EXPECT_EQ(count("soubor a_82.png stazen"), 1);
    EXPECT_TRUE(cached("images/a_82.png"));
    ASSERT_TRUE(loader.loadedImages().count("a_82.png"));
    EXPECT_EQ(loader.loadedImages().at("a_82.png")->width(), 82);
  }

  // Destroyed after each number of turns of a full download (a read, then a request and a job per
  // picture): no event, no log line and no file written after it.
  for (int turns = 0; turns < 7; ++turns) {  // the seventh turn ends the flow
    SCOPED_TRACE(turns);
    CacheHelper::deleteCacheDir("promo/images/");
    traces.clear();
    int heard = 0;
    std::size_t linesAtEnd = 0;
    {
      ImagesLoader loader(kPictures, bounds);
      auto c = loader.on(ImagesLoaderEvent::RETRIEVED, [&](plat::Event&) { ++heard; });
      loader.retrieveImages();
      for (int i = 0; i < turns; ++i) runtime->turn();
      linesAtEnd = traces.size();
    }
    const bool anyCached = cached("images/a_82.png");
    settle();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(traces.size(), linesAtEnd) << traces.back();
    EXPECT_EQ(cached("images/a_82.png"), anyCached);
  }
}

// The scaled pixels: each the average of the area it covers, colour weighted by alpha.
TEST(ImagesLoaderFit, PixelsAreAreaAverages) {
  struct Case {
    const char* what;
    int w, h;
    std::vector<std::uint32_t> in;
    int maxW, maxH, wantW, wantH;
    std::vector<std::uint32_t> want;
  };
  const Case cases[] = {
      {"opaque beside clear: half alpha, no dark fringe", 2, 1, {0xFFFF0000u, 0x00000000u}, 1, 1, 1, 1,
       {0x80FF0000u}},
      {"two colours at half alpha", 2, 1, {0x80FF0000u, 0x800000FFu}, 1, 4, 1, 1, {0x80800080u}},
      {"one and a half pixels a cell", 3, 1, {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu}, 2, 2, 2, 1,
       {0xFFAAAAAAu, 0xFFAAAAAAu}},
      {"2 x 2 blocks", 4, 2,
       {0xFF000000u, 0xFFFFFFFFu, 0xFF102030u, 0xFF102030u, 0xFFFFFFFFu, 0xFF000000u, 0xFF102030u, 0xFF102030u},
       2, 1, 2, 1, {0xFF808080u, 0xFF102030u}},
      {"two and a half pixels a cell",
       10,
       1,
       {0xFF000000u, 0xFF191919u, 0xFF323232u, 0xFF4B4B4Bu, 0xFF646464u, 0xFF7D7D7Du, 0xFF969696u, 0xFFAFAFAFu,
        0xFFC8C8C8u, 0xFFE1E1E1u},
       4,
       4,
       4,
       1,
       {0xFF141414u, 0xFF505050u, 0xFF919191u, 0xFFCDCDCDu}},
      {"thin: the whole column in one pixel", 1, 4, {0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu}, 1, 1,
       1, 1, {0xFF808080u}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto in = std::make_shared<plat::BitmapData>(c.w, c.h, true, 0);
    for (int i = 0; i < c.w * c.h; ++i) in->setPixel32(i % c.w, i / c.w, c.in[i]);
    auto out = ImagesLoader::fitted(in, c.maxW, c.maxH);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->width(), c.wantW);
    ASSERT_EQ(out->height(), c.wantH);
    for (int i = 0; i < c.wantW * c.wantH; ++i) {
      auto got = out->getPixel32(i % c.wantW, i / c.wantW);
      // Within one step per channel: the stored pixels are premultiplied.
      for (int k = 0; k < 32; k += 8)
        EXPECT_NEAR(int(got >> k & 255), int(c.want[i] >> k & 255), 1) << std::hex << got << " pixel " << i;
    }
  }
}

// Deeply nested settings from a hostile server: read as usual and cached in a size that grows with
// the answer's, not with the square of its depth.
TEST_F(DataManagerTest, DeeplyNestedSettingsAreCachedInTheirOwnSize) {
  Settings s;
  std::string nest;
  for (int i = 0; i < 4000; ++i) nest += "<x>";
  for (int i = 0; i < 4000; ++i) nest += "</x>";
  s.skip += nest;
  serveFolder("3926B/", s);
  EXPECT_EQ(run(), "dataReady");
  auto cachedText = plat::Files::read(cachePath("promo/promoSettings.xml"));
  ASSERT_TRUE(cachedText);
  EXPECT_LT(cachedText->size(), 2 * s.text().size());
  EXPECT_EQ(PromoSettings::apps.size(), 2u);
}

// Texts longer than their places show are cut to their limits with a log line, from the server and
// from the cache alike; the others are kept as they are, without a line.
TEST_F(DataManagerTest, TextsAreCutToWhatTheirPlacesShow) {
  const std::string word(30000, 'W');
  Settings s;
  s.message = word;
  s.name = "&lt;b&gt;" + word;
  std::string tags;  // few characters of text, many of tags
  for (int i = 0; i < 3000; ++i) tags += "&lt;i&gt;";
  s.moreApps = "<app><name>" + word + "</name><category>" + word + "</category></app><app><name>" + tags +
               "Hi</name></app>";
  serveFolder("3926B/", s);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "downloaded" : "from the cache");
    newRun();
    ASSERT_EQ(run(), "dataReady");
    EXPECT_EQ(PromoSettings::promotedAppMessageBanner, std::string(PromoSettings::MAX_MESSAGE_CHARS, 'W'));
    EXPECT_EQ(PromoSettings::promotedAppName, "<b>" + std::string(PromoSettings::MAX_NAME_CHARS, 'W'));
    ASSERT_EQ(PromoSettings::apps.size(), 4u);
    EXPECT_EQ(PromoSettings::apps[2].appName, std::string(PromoSettings::MAX_NAME_CHARS, 'W'));
    EXPECT_LE(PromoSettings::apps[3].appName.size(), plat::TextField::MAX_SHOWN_CHARS) << "what a field shows";
    EXPECT_EQ(PromoSettings::apps[3].appName.rfind("<i>", 0), 0u);
    EXPECT_EQ(PromoSettings::apps[2].category, std::string(PromoSettings::MAX_NAME_CHARS, 'W'));
    EXPECT_EQ(PromoSettings::apps[0].appName, "A");
    EXPECT_EQ(PromoSettings::promotedAppMessageAppList, "M");
    EXPECT_TRUE(traced("text messageBanner je delsi nez 150 znaku, zkracen"));
    EXPECT_TRUE(traced("text name je delsi nez 40 znaku, zkracen"));
    EXPECT_TRUE(traced("text category je delsi nez 40 znaku, zkracen"));
    EXPECT_FALSE(traced("text messageAppList je delsi nez 150 znaku, zkracen"));
  }
  EXPECT_TRUE(traced("pouziva se nacachovane XML"));
}

// A well-formed answer that is not the settings file (a server's error page sent as a success) is a
// failed download: nothing cached, no event; the next start asks again and shows the good answer.
// A cached copy of such a page (from an earlier version) is deleted and fetched again.
TEST_F(DataManagerTest, AnAnswerWithAnotherRootIsNotTheSettings) {
  const std::string page = "<html><body>502 Bad Gateway</body></html>";
  serve(kRoot + "3926B/promoSettings.xml", page);
  newRun();
  EXPECT_EQ(run(), "");
  EXPECT_TRUE(traced("nastaveni reklamy neni platne XML s korenem <promoSettings>, zahazuje se"));
  EXPECT_FALSE(cached("promoSettings.xml"));

  serveFolder("3926B/", {});
  newRun();
  EXPECT_EQ(run(), "dataReady");
  EXPECT_EQ(requested().at(0), kRoot + "3926B/promoSettings.xml");

  ASSERT_TRUE(plat::Files::write(cachePath("promo/promoSettings.xml"), page));
  newRun();
  EXPECT_EQ(run(), "dataReady");
  EXPECT_TRUE(traced("nacachovane XML nelze precist, smaze se a stahne znovu"));
  EXPECT_EQ(requested().at(0), kRoot + "3926B/promoSettings.xml");
  EXPECT_TRUE(PromoSettings::bannerDisplay);
}

// A picture name the cache could not store (with the suffix of its temporary file, longer than a
// file name may be) is refused before any request, like any invalid name; the longest it can store
// is fetched and cached.
TEST_F(DataManagerTest, PictureNamesTheCacheCannotHoldAreRefused) {
  for (std::size_t length : {CacheHelper::MAX_NAME, CacheHelper::MAX_NAME + 1, std::size_t(255)}) {
    SCOPED_TRACE(length);
    CacheHelper::deleteCacheDir();
    Settings s;
    s.tile2 = std::string(length - 4, 'b') + ".png";
    serveFolder("3926B/", s);
    serve(kRoot + "3926B/images/" + s.tile2, png(4, 4, 0.5));
    newRun();
    EXPECT_EQ(run(), "dataReady");
    const bool fits = length <= CacheHelper::MAX_NAME;
    auto got = requested();
    EXPECT_EQ(std::count(got.begin(), got.end(), kRoot + "3926B/images/" + s.tile2), fits ? 1 : 0);
    EXPECT_EQ(cached("images/" + s.tile2), fits);
    EXPECT_EQ(traced("obrazek \"" + s.tile2 + "\" ma neplatne jmeno, preskakuje se"), !fits);
    newRun();
    EXPECT_EQ(run(), "dataReady");
    EXPECT_TRUE(requested().empty()) << "nothing downloaded again";
  }
}

TEST_F(DataManagerTest, HostileNamesLinksAndNumbers) {
  Settings s;
  s.tile1 = "../../escape.png";
  s.tile2 = ".hidden.png";
  s.promoted = "a b%2F.png";
  s.link = "javascript:alert(1)";
  s.tileLink = "file:///etc/passwd";
  s.posY = "9999";
  serveFolder("3926B/", s);
  newRun();
  EXPECT_EQ(run(), "dataReady");
  EXPECT_EQ(requested(), (std::vector<std::string>{kRoot + "3926B/promoSettings.xml", kRoot + "3926B/images/f_1280.png"}))
      << "no picture of a bad name requested";
  EXPECT_TRUE(traced("obrazek \"../../escape.png\" ma neplatne jmeno, preskakuje se"));
  EXPECT_TRUE(traced("obrazek \".hidden.png\" ma neplatne jmeno, preskakuje se"));
  EXPECT_FALSE(plat::Files::exists(dir / "escape.png"));
  EXPECT_EQ(PromoSettings::promotedAppLink, "");
  EXPECT_EQ(PromoSettings::apps.at(0).link, "");
  EXPECT_EQ(PromoSettings::apps.at(1).link, "market://details?id=b");
  EXPECT_FALSE(PromoSettings::apps[0].image);
  EXPECT_FALSE(PromoSettings::pictures.banner);
  EXPECT_EQ(PromoSettings::bannerPosY, 800);

  // Wide layout areas: clamped to the stage; a non-number reads as 0; the skip area at least 64 x 64
  // and still on the stage.
  auto t = PromoSettings::fullBannerTryBtnRect;
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 700);
  EXPECT_EQ(t.width, 1280);
  EXPECT_EQ(t.height, 0);
  auto k = PromoSettings::fullBannerSkipBtnRect;
  EXPECT_EQ(k.x, 1280 - 64);
  EXPECT_EQ(k.y, 10);
  EXPECT_EQ(k.width, 64);
  EXPECT_EQ(k.height, 90);

  EXPECT_EQ(ImagesLoader::encodeName("a b%/.png"), "a%20b%25%2F.png");
  EXPECT_EQ(ImagesLoader::encodeName("ok-1_2.png"), "ok-1_2.png");
}

}  // namespace
