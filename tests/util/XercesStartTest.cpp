// The XML readers never start the parser library themselves: the program does (the host before
// its first read). Without it they answer a clear error instead of touching the library.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

#include "util/xml/XercesInit.h"
#include "util/xml/XmlResultSet.h"
#include "util/xml/XmlTranscoding.h"

namespace {

TEST(XercesStartTest, ReadersRefuseWhileTheLibraryIsDown) {
  ASSERT_TRUE(vemo::util::isXercesInitialised());  // started by the test program
  xercesc::XMLPlatformUtils::Terminate();
  EXPECT_FALSE(vemo::util::isXercesInitialised());
  const std::string doc = "<r>x</r>";
  vemo::util::xml::XmlQuery query("r");
  const auto result = vemo::util::xml::readXmlResultSet(doc.data(), doc.size(), query);
  EXPECT_EQ(result.getStatusCode(), 2);
  EXPECT_EQ(result.getErrorMessage(), "Fehler beim Einlesen der XML-Daten: die XML-Bibliothek ist nicht gestartet");
  EXPECT_THROW(vemo::util::requireXercesInitialised(), std::runtime_error);
  EXPECT_THROW(vemo::util::xml::makeTranscoder("UTF-8", 128), std::runtime_error);
  xercesc::XMLPlatformUtils::Initialize();
  EXPECT_TRUE(vemo::util::isXercesInitialised());
  EXPECT_EQ(vemo::util::xml::readXmlResultSet(doc.data(), doc.size(), query).getValue(0u), "x");
}

}  // namespace
