/*
 * Checks that VemoException carries a code and a text, that each copy owns both, and that it can
 * be caught as std::exception. Without a code the default 610001001 applies, and a null text
 * counts as empty.
 */
#include "util/VemoException.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vemo::exception {
namespace {

TEST(VemoException, ConstructionAndCopies) {
  // The cast picks the overload for C strings.
  const VemoException fromNull(static_cast<const char*>(nullptr));
  EXPECT_EQ(fromNull.getCode(), 610001001);
  EXPECT_EQ(fromNull.getMessage(), "");
  EXPECT_STREQ(fromNull.what(), "");

  const VemoException plain(std::string("Pfad ungueltig"));
  EXPECT_EQ(plain.getCode(), 610001001);
  EXPECT_STREQ(plain.what(), "Pfad ungueltig");

  const VemoException coded(610001053, "Attribute nicht lesbar");
  EXPECT_EQ(coded.getCode(), 610001053);
  EXPECT_EQ(VemoException(610001014, static_cast<const char*>(nullptr)).getMessage(), "");

  std::string text = "Kopie";
  // Created on the heap so that it can be destroyed before the copy is read.
  VemoException* original = new VemoException(610001014, text);
  const VemoException copy(*original);
  delete original;  // the copy owns its own text
  EXPECT_EQ(copy.getCode(), 610001014);
  EXPECT_STREQ(copy.what(), "Kopie");

  VemoException assigned("x");
  assigned = coded;
  EXPECT_EQ(assigned.getCode(), 610001053);
  EXPECT_STREQ(assigned.what(), "Attribute nicht lesbar");
}

TEST(VemoException, CaughtAsStandardException) {
  try {
    throw VemoException(610001053, "Fehler");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Fehler");
    // Catching by reference keeps the full object; a caught copy of the base would make this cast
    // throw.
    EXPECT_EQ(dynamic_cast<const VemoException&>(e).getCode(), 610001053);
  }
}

}  // namespace
}  // namespace vemo::exception
