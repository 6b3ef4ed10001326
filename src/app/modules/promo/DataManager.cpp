#include "modules/promo/DataManager.h"

struct DataManager::Impl {};

DataManager::DataManager() : _impl(std::make_unique<Impl>()) {}
DataManager::~DataManager() = default;

void DataManager::init() {}
