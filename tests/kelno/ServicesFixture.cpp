/*
 * Each test gets fresh preferences, package cache and file layer, with the platform's bundle and
 * Documents paths pointed at its own temporary folders. SetUp and TearDown both reset the three
 * services so nothing carries over from one test to the next.
 */
#include "ServicesFixture.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/Platform.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/ZpFileCache.h"

namespace {

void resetServices() {
    kelno::Prefs::destroyInstance();
    ZpFileCache::destroyInstance();
    kelno::FileUtils::destroyInstance();
}

} // namespace

void ServicesFixture::SetUp() {
    resetServices();
    kelno::Platform::setBundlePath(bundle.path());
    kelno::Platform::setDocumentsPath(documents.path());
}

void ServicesFixture::TearDown() {
    resetServices();
}

void ServicesFixture::bundleFile(const std::string& name, const std::string& content) {
    testsupport::writeFile(bundle.file(name), content);
}

void ServicesFixture::bundlePackage(const std::string& name, const std::vector<testsupport::Member>& members) {
    testsupport::buildPackage(bundle.file(name), members);
}
