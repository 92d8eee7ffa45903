// veltra-resserver: the version endpoint, files below the root and nothing outside it, each
// fault switch, the request counts, the admin endpoint, and the binary's command line. The tests'
// loopback server is this server: tests/engine_net/loopback_http_server_test.cpp stops it with an
// answer stalled and an idle client open.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include "resource_server.h"
#include "subprocess.h"

namespace ResServer {
namespace {

using Veltra::Testing::FreshDir;
using Veltra::Testing::Subprocess;

// Runs the resource server inside the test process and checks it over real loopback HTTP, then
// runs the built binary as a child process. The fixture lays out a fresh folder for each test;
// Start puts a server over its root folder and Client connects to the port that server got, so
// Start has to come first. Results are read from three places: the HTTP answer, the log stream the
// server writes to, and its request counts. Fault rules enter as text, through ParseFault before
// the start or through the admin endpoint while the server runs.
const std::string kVersionJson = R"({"ResVersion": 3, "ResURL": "http://127.0.0.1:1/Android/"})";
// The size matters: it is the 4096 in the expected log line, more than the 1000 bytes sent before
// a reset and less than the 10000 of a bloated answer.
const std::string kBundle(4096, 'b');

class ResServerTest : public ::testing::Test {
 protected:
  // The folder takes the running test's name, and FreshDir empties it first. The key file lies
  // beside the served root, and its text holds the word "outside", which the path test searches
  // answers for.
  void SetUp() override {
    m_dir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir / "root" / "Android");
    std::ofstream(m_dir / "root" / "Version.json") << kVersionJson;
    std::ofstream(m_dir / "root" / "Version.txt") << "[" << kVersionJson << "]";
    std::ofstream(m_dir / "root" / "Android" / "x.bundle", std::ios::binary) << kBundle;
    std::ofstream(m_dir / "secret.key") << "outside the root";
  }

  // Port 0 lets the system pick a free port, so tests can run side by side; read the real one from
  // Port().
  ResourceServer& Start(std::vector<Fault> faults = {}) {
    m_server = std::make_unique<ResourceServer>(Options{m_dir / "root", "127.0.0.1", 0, std::move(faults), 0}, m_log);
    return *m_server;
  }

  // `readTimeout` bounds a stalled answer; answers that come take as long as a busy machine needs.
  httplib::Client Client(std::chrono::seconds readTimeout = std::chrono::seconds(60)) const {
    httplib::Client client("127.0.0.1", m_server->Port());
    client.set_read_timeout(readTimeout);
    return client;
  }

  std::filesystem::path m_dir;
  std::ostringstream m_log;
  // Declared after m_log so that it is destroyed first: the server writes to that stream while it
  // runs.
  std::unique_ptr<ResourceServer> m_server;
};

TEST_F(ResServerTest, AnswersVersionFilesAndNothingOutsideTheRoot) {
  // This link's path stays below the root while its target does not, so comparing path text alone
  // would let it through.
  std::filesystem::create_symlink(m_dir / "secret.key", m_dir / "root" / "Android" / "link.key");
  Start();
  httplib::Client client = Client();
  const auto version = client.Get("/Version?v=1.0.0&pf=Android&t=2024-01-02%2003:04:05Z");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->status, 200);
  EXPECT_EQ(version->body, kVersionJson);
  // The platform is only checked for presence, never turned into a path.
  EXPECT_EQ(client.Get("/Version?v=1&pf=../../secret.key")->body, kVersionJson);
  // Without pf the version request is malformed, hence 400 and not a default platform.
  EXPECT_EQ(client.Get("/Version?v=1")->status, 400);
  EXPECT_EQ(client.Get("/Version.txt")->body, "[" + kVersionJson + "]");
  EXPECT_EQ(client.Get("/Android/x.bundle")->body, kBundle);
  EXPECT_EQ(client.Get("/Android/missing.bundle")->status, 404);
  // A folder is answered like a missing file, without a listing.
  EXPECT_EQ(client.Get("/Android")->status, 404);
  // The same escape in several spellings: plain dots, encoded dots, encoded slashes, backslashes
  // and the link. Each gets 403, which sets it apart from the 404 of a missing file.
  for (const char* path : {"/../secret.key", "/Android/../../secret.key", "/%2e%2e/secret.key", "/Android%2f..%2f..%2fsecret.key",
                           "/Android\\..\\..\\secret.key", "/Android/link.key"}) {
    const auto answer = client.Get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, 403) << path;
    EXPECT_EQ(answer->body.find("outside"), std::string::npos) << path;
  }
  // A log line is method, path, status and body bytes. The newline in the searched text also
  // proves that no fault tag follows.
  EXPECT_NE(m_log.str().find("GET /Android/x.bundle 200 4096\n"), std::string::npos) << m_log.str();
  EXPECT_NE(m_log.str().find("GET /Android/missing.bundle 404 0\n"), std::string::npos) << m_log.str();
}

TEST_F(ResServerTest, EachFaultSwitch) {
  // Each fault has a path of its own, so one rule's effect cannot hide another's.
  Start({ParseFault("status:/Version:500"), ParseFault("reset:/Android/x.bundle:1000"), ParseFault("stall:/Version.txt:5"),
         ParseFault("wrong:/Android/y.bundle"), ParseFault("failfirst:/Android/z.bundle:2"), ParseFault("redirect:/old:/Version.txt")});
  // Written after the server has started, so the answers below depend on files being looked up at
  // request time.
  std::ofstream(m_dir / "root" / "Android" / "y.bundle", std::ios::binary) << kBundle;
  std::ofstream(m_dir / "root" / "Android" / "z.bundle", std::ios::binary) << "zz";
  httplib::Client client = Client();

  EXPECT_EQ(client.Get("/Version?v=1&pf=Android")->status, 500);

  const auto reset = client.Get("/Android/x.bundle");
  // A cut connection may surface as a failed request or as a short body; either is accepted, but
  // the full 4096 bytes are not.
  EXPECT_TRUE(!reset || reset->body.size() < kBundle.size());

  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(Client(std::chrono::seconds(1)).Get("/Version.txt"));  // the read time-out of 1 s ends it
  // The 900 ms floor leaves some slack below the 1 s time-out while still ruling out an immediate
  // failure.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));

  const auto wrong = client.Get("/Android/y.bundle");
  ASSERT_TRUE(wrong);
  ASSERT_EQ(wrong->body.size(), kBundle.size());
  // The length is right and every byte differs, so only a check of the content can notice this
  // fault.
  for (size_t i = 0; i < kBundle.size(); ++i) ASSERT_NE(wrong->body[i], kBundle[i]) << i;

  // With a count of 2 the first two requests fail and the third is served; the fourth shows that
  // the count does not start over.
  EXPECT_EQ(client.Get("/Android/z.bundle")->status, 503);
  EXPECT_EQ(client.Get("/Android/z.bundle")->status, 503);
  EXPECT_EQ(client.Get("/Android/z.bundle")->body, "zz");
  EXPECT_EQ(client.Get("/Android/z.bundle")->body, "zz");

  // The client does not follow redirects unless told to, so the 302 itself can be inspected.
  const auto redirect = client.Get("/old");
  ASSERT_TRUE(redirect);
  EXPECT_EQ(redirect->status, 302);
  EXPECT_EQ(redirect->get_header_value("Location"), "/Version.txt");

  // The log gives the bytes sent before the cut, 1000, under the status 200 that had already gone
  // out.
  EXPECT_NE(m_log.str().find("GET /Android/x.bundle 200 1000 [reset]\n"), std::string::npos) << m_log.str();
  EXPECT_NE(m_log.str().find("GET /old 302 0 [redirect]\n"), std::string::npos) << m_log.str();
  // The delay changes on a running server. This path has used up its two failures, so the slow
  // answer is a normal 200.
  m_server->SetDelayMs(300);
  const auto delayed = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Get("/Android/z.bundle")->status, 200);
  EXPECT_GE(std::chrono::steady_clock::now() - delayed, std::chrono::milliseconds(300));
}

TEST_F(ResServerTest, ABloatedAnswerRepeatsTheBodyToTheAnnouncedLengthOrWithoutEnd) {
  // A value of 10000 is announced and filled with two whole bodies of 4096 bytes and 1808 bytes of
  // a third; 0 means no end.
  Start({ParseFault("bloat:/Android/x.bundle:10000"), ParseFault("bloat:/Version.txt:0")});
  httplib::Client client = Client();
  const auto announced = client.Get("/Android/x.bundle");
  ASSERT_TRUE(announced);
  EXPECT_EQ(announced->get_header_value("Content-Length"), "10000");
  ASSERT_EQ(announced->body.size(), 10000u);
  EXPECT_EQ(announced->body.substr(0, kBundle.size()), kBundle);
  EXPECT_EQ(announced->body.substr(kBundle.size(), 100), kBundle.substr(0, 100));

  const std::string list = "[" + kVersionJson + "]";
  std::string received;
  // Returning false makes the client cancel the transfer, which is why the result is a failure
  // although data arrived.
  const auto endless = client.Get("/Version.txt", [&](const char* data, size_t size) {
    received.append(data, size);
    return received.size() < 1000000;  // far past the body: the client hangs up
  });
  EXPECT_FALSE(endless);
  ASSERT_GE(received.size(), 1000000u);
  // The second copy must begin right where the first ends, with no gap or separator.
  EXPECT_EQ(received.substr(list.size(), list.size()), list);
}

TEST_F(ResServerTest, CountsEveryGetPerPathFaultyAnswersIncluded) {
  Start({ParseFault("status:/Version.txt:503"), ParseFault("redirect:/old:/Version.txt")});
  httplib::Client client = Client();
  // The mix covers a served file, a fault, a redirect, a 404 and a 400 for the missing pf; the
  // loop only needs some answer to each.
  for (const char* path : {"/Android/x.bundle", "/Android/x.bundle", "/Version.txt", "/old", "/missing", "/Version?v=1"}) {
    ASSERT_TRUE(client.Get(path)) << path;
  }
  // Clearing the faults leaves the counts alone, and the admin path does not show up among them.
  ASSERT_TRUE(client.Delete("/_faults"));
  EXPECT_EQ(m_server->RequestCount("/Android/x.bundle"), 2);
  EXPECT_EQ(m_server->RequestCount("/Version.txt"), 1);  // the redirect was not followed
  EXPECT_EQ(m_server->RequestCount("/old"), 1);
  EXPECT_EQ(m_server->RequestCount("/missing"), 1);
  EXPECT_EQ(m_server->RequestCount("/Version"), 1);  // counted without the query
  EXPECT_EQ(m_server->RequestCount("/_faults"), 0);
  EXPECT_EQ(m_server->RequestCount("/never"), 0);
}

TEST_F(ResServerTest, AdminEndpointChangesFaultsWhileServing) {
  Start();
  httplib::Client client = Client();
  const auto set = client.Post("/_faults", R"({"faults": ["status:/Android/x.bundle:404", "failfirst:/Version.txt:1"], "delayMs": 0})",
                               "application/json");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->status, 200);
  EXPECT_EQ(client.Get("/Android/x.bundle")->status, 404);
  EXPECT_EQ(client.Get("/Version.txt")->status, 503);
  EXPECT_EQ(client.Get("/Version.txt")->status, 200);
  // A new fault for a path replaces the old one.
  ASSERT_EQ(client.Post("/_faults", R"({"faults": ["status:/Android/x.bundle:502"]})", "application/json")->status, 200);
  EXPECT_EQ(client.Get("/Android/x.bundle")->status, 502);

  // In order: no JSON, an unknown kind, an entry that is not text, a negative delay, and a path
  // without its leading slash.
  for (const char* bad : {"not json", R"({"faults": ["explode:/a"]})", R"({"faults": [7]})", R"({"delayMs": -5})", R"({"faults": ["status:a:500"]})"}) {
    const auto refused = client.Post("/_faults", bad, "application/json");
    ASSERT_TRUE(refused) << bad;
    EXPECT_EQ(refused->status, 400) << bad;
  }
  EXPECT_EQ(client.Get("/Android/x.bundle")->status, 502);  // a refused list changes nothing

  ASSERT_EQ(client.Delete("/_faults")->status, 200);
  EXPECT_EQ(client.Get("/Android/x.bundle")->body, kBundle);
}

TEST_F(ResServerTest, APortAnotherServerListensOnIsRefused) {
  const int taken = Start().Port();
  std::ostringstream log;
  // The constructor itself must throw, so a caller never holds a server that shares or lacks its
  // port.
  EXPECT_THROW(ResourceServer(Options{m_dir / "root", "127.0.0.1", taken, {}, 0}, log), std::runtime_error);
}

TEST(FaultTextTest, MalformedFaultsAreRefused) {
  // The path may contain colons: the number is taken after the last one, giving "/a:b" and 12.
  const Fault stall = ParseFault("stall:/a:b:12");
  EXPECT_EQ(stall.kind, Fault::Kind::Stall);
  EXPECT_EQ(stall.path, "/a:b");
  EXPECT_EQ(stall.value, 12u);
  EXPECT_EQ(ParseFault("wrong:/x").path, "/x");
  // Here the split comes at the first colon after the path, because the target URL has colons of
  // its own.
  const Fault redirect = ParseFault("redirect:/old:http://127.0.0.1:8080/new");
  EXPECT_EQ(redirect.kind, Fault::Kind::Redirect);
  EXPECT_EQ(redirect.path, "/old");
  EXPECT_EQ(redirect.location, "http://127.0.0.1:8080/new");
  // 99 and 600 probe the two ends of the status range; the others lack a part, a leading slash, a
  // known kind or a valid number.
  for (const char* bad : {"", "status", "status:/x", "status:/x:abc", "status:/x:99", "status:/x:600", "stall:x:1", "boom:/x:1", "reset:/x:-1",
                          "redirect:/x", "redirect:/x:", "redirect:x:/y"}) {
    EXPECT_THROW((void)ParseFault(bad), std::invalid_argument) << bad;
  }
}

TEST(ResServerBinaryTest, ServesUntilTerminatedAndLogsEachRequest) {
  const auto dir = FreshDir("resserver_binary");
  std::filesystem::create_directories(dir / "root");
  std::ofstream(dir / "root" / "Version.txt") << "[]";
  Subprocess server({VELTRA_RESSERVER_PATH, "--root", (dir / "root").string(), "--port", "0", "--fault", "failfirst:/Version.txt:1"}, dir);
  std::smatch port;
  std::string out;
  const std::regex listening("listening on http://127\\.0\\.0\\.1:([0-9]+)/");
  // It says where it listens once it does; a busy machine may take a while to start it.
  const auto capped = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The match points into the output string, so the loop must not reassign it after a hit; the
  // condition ends the loop first.
  while (!std::regex_search(out, port, listening) && std::chrono::steady_clock::now() < capped) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    out = server.Out();
  }
  ASSERT_TRUE(std::regex_search(out, port, listening)) << out << server.Err();
  httplib::Client client("127.0.0.1", std::stoi(port[1].str()));
  EXPECT_EQ(client.Get("/Version.txt")->status, 503);
  EXPECT_EQ(client.Get("/Version.txt")->body, "[]");
  EXPECT_EQ(server.Stop(), 0);
  // The two lines must be adjacent: the failed answer has 0 body bytes and a tag, the served "[]"
  // has 2 and none.
  EXPECT_NE(server.Out().find("GET /Version.txt 503 0 [failfirst]\nGET /Version.txt 200 2\n"), std::string::npos) << server.Out();
  // A root without a version answer is most likely the wrong folder.
  EXPECT_NE(server.Err().find("veltra-resserver: warning: " + (dir / "root").string() + " has no Version.json"),
            std::string::npos)
      << server.Err();
}

TEST(ResServerBinaryTest, BadOptionsExitWithAReason) {
  const auto dir = FreshDir("resserver_options");
  // In order: no root, no port, a port above 65535, a fault without its value, a delay that is no
  // number, a missing root folder and an unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {"--port", "0"},
      {"--root", dir.string()},
      {"--root", dir.string(), "--port", "70000"},
      {"--root", dir.string(), "--port", "0", "--fault", "status:/x"},
      {"--root", dir.string(), "--port", "0", "--delay-ms", "soon"},
      {"--root", (dir / "missing").string(), "--port", "0"},
      {"--root", dir.string(), "--port", "0", "--colour"},
  };
  // Copied on purpose, since the binary's path is inserted in front; index 1 is then the first
  // option.
  for (std::vector<std::string> arguments : cases) {
    arguments.insert(arguments.begin(), VELTRA_RESSERVER_PATH);
    Subprocess run(arguments, dir);
    EXPECT_EQ(run.Wait(), 1) << arguments[1];
    EXPECT_NE(run.Err().find("veltra-resserver: "), std::string::npos);
  }
  Subprocess help({VELTRA_RESSERVER_PATH, "--help"}, dir);
  EXPECT_EQ(help.Wait(), 0);
  EXPECT_NE(help.Out().find("--fault"), std::string::npos);
}

}  // namespace
}  // namespace ResServer
