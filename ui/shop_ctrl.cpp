// The shop singleton; its screens are not built yet.
#include "ui/shop_ctrl.h"

CShopCtrl* g_ShopCtrl = nullptr;

CShopCtrl::CShopCtrl() = default;
