// Gives a test its own bundle and Documents folders and fresh file layer, package cache and
// preferences store, and puts everything back afterwards.
#pragma once

#include "TestSupport.h"

#include <gtest/gtest.h>

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file into the bundle folder.
    void bundleFile(const std::string& name, const std::string& content);
    // Builds a package in the bundle folder.
    void bundlePackage(const std::string& name, const std::vector<testsupport::Member>& members);

    testsupport::TempDir bundle;
    testsupport::TempDir documents;
};
