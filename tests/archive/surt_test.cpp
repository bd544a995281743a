/*
 * Runs SurtKey over a table of addresses and compares each result with its expected key, covering
 * both addresses rebuilt host-first and those that come back unchanged.
 */
#include "archive/surt.h"

#include <gtest/gtest.h>

namespace archive {
namespace {

// The keys the replay tools compute for the same addresses.
TEST(SurtTest, KeysAsTheReplayToolsFormThem) {
  // Ports 80 and 443 disappear as the defaults of their schemes while 8080 stays, and a/./b/../c
  // folds to a/c. Query parameters are sorted, so b=2&a=1 becomes a=1&b=2. Port 99999 lies above
  // 65535, so that address is its own key.
  const std::pair<std::string, std::string> cases[] = {
      {"http://www.example.com/", "com,example)/"},
      {"http://www.example.com", "com,example)/"},
      {"http://WWW.Example.COM/A/B.html", "com,example,www)/a/b.html"},
      {"http://www2.example.com:80/x", "com,example)/x"},
      {"https://example.com:443/", "com,example)/"},
      {"http://example.com:8080/a/./b/../c", "com,example:8080)/a/c"},
      {"http://example.com/a?b=2&a=1#frag", "com,example)/a?a=1&b=2"},
      {"http://user:pw@host.example/", "example,host)/"},
      {"http://example.com/a b", "com,example)/a%20b"},
      {"http://example.com/?", "com,example)/"},
      {"gopher://gopher.example.net/11/clubs/", "gopher://gopher.example.net/11/clubs/"},
      {"ftp://ftp.example.com/pub/", "ftp://ftp.example.com/pub/"},
      {"http://exa mple.com/", "http://exa mple.com/"},  // no host: the address itself
      {"http://example.com:99999/", "http://example.com:99999/"},
  };
  for (const auto& [address, key] : cases) EXPECT_EQ(SurtKey(address), key) << address;
}

}  // namespace
}  // namespace archive
