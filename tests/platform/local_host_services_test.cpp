// The local host's store opener: an address it refuses is said to the
// player with a toast, as a page that could not open is.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/local_host_services.h"

namespace {

TEST(LocalHostStore, RefusedAddressesAreToldWithAToast) {
  const char* refused[] = {"http://shop.example/sixfold", "https://", "https://a b", "javascript:alert(1)",
                           "https://x\n--help"};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    LocalHostServices host;
    host.openSites = false;
    host.OpenSite(url, static_cast<int>(std::string(url).size()));
    EXPECT_EQ(host.RefusedSites(), 1);
    EXPECT_EQ(host.Toast(), "The store page address is not safe to open");
  }
  LocalHostServices host;
  host.openSites = false;  // recorded, not opened
  const std::string ok = "https://shop.example/sixfold";
  host.OpenSite(ok.data(), static_cast<int>(ok.size()));
  EXPECT_EQ(host.RefusedSites(), 0);
  EXPECT_EQ(host.Toast(), "");
}

}  // namespace
