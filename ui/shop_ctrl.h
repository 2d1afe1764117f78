// CShopCtrl: the skin and item shop opened from the title. Created once at
// start-up; the shop screens come with the shop work.
#pragma once

class CShopCtrl {
 public:
  CShopCtrl();
};

extern CShopCtrl* g_ShopCtrl;
