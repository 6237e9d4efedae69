/*
 * Checks how path texts become steps, how a pattern is compared with an element's path, and how a
 * query tree is compiled into matchers. The comparison answers 2 when pattern and path end
 * together, 1 when the pattern is used up while the path goes on, and 0 otherwise. Fixed cases pin
 * down these answers, then random pairs compare matchPath with a simple recursive version. The
 * last test covers joined child paths, parent links and the stop flag.
 */
#include "util/xml/XmlQuery.h"

#include <random>
#include <string>

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

namespace {

using namespace vemo::util::xml;

PathSteps elems(std::initializer_list<std::pair<const char*, int>> steps) {
  PathSteps out;
  for (const auto& [name, index] : steps) out.push_back(PathStep{name, index, PathStep::Element});
  return out;
}

TEST(XmlQueryTest, ParsePath) {
  EXPECT_TRUE(parsePath("/").empty());
  EXPECT_EQ(parsePath("/a/b"), parsePath("a/b"));
  EXPECT_EQ(parsePath("a/b/"), parsePath("a/b"));
  // Text behind the closing bracket is dropped, a missing index becomes -1, and the empty piece
  // between two slashes becomes a Descendant step without a name.
  const PathSteps steps = parsePath("a[2]x/@id//c");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0], (PathStep{"a", 2, PathStep::Element}));
  EXPECT_EQ(steps[1], (PathStep{"id", -1, PathStep::Attribute}));
  EXPECT_EQ(steps[2], (PathStep{"", -1, PathStep::Descendant}));
  EXPECT_EQ(steps[3], (PathStep{"c", -1, PathStep::Element}));
  EXPECT_EQ(parsePath("//a").front().kind, PathStep::Descendant);
  EXPECT_THROW(parsePath("a[x]"), boost::bad_lexical_cast);
  EXPECT_EQ(pathToText(parsePath("a[2]/@id//c")), "/a[2]/@id///c");
}

TEST(XmlQueryTest, MatchPath) {
  const PathSteps abc = elems({{"a", 1}, {"b", 1}, {"c", 2}});
  EXPECT_EQ(matchPath(parsePath("a/b/c"), abc), 2);
  EXPECT_EQ(matchPath(parsePath("a/b/c[2]"), abc), 2);
  EXPECT_EQ(matchPath(parsePath("a/b/c[1]"), abc), 0);
  EXPECT_EQ(matchPath(parsePath("a/b"), abc), 1);
  EXPECT_EQ(matchPath(parsePath("b/c"), abc), 0);       // must start at the root element
  EXPECT_EQ(matchPath(parsePath("a//c"), abc), 2);      // at any depth
  EXPECT_EQ(matchPath(parsePath("a//c"), elems({{"a", 1}, {"c", 1}})), 2);  // directly below
  EXPECT_EQ(matchPath(parsePath("a/b//"), abc), 2);     // every element below b ...
  EXPECT_EQ(matchPath(parsePath("a/b//"), elems({{"a", 1}, {"b", 1}})), 0);  // ... but not b itself
  PathSteps withAttribute = elems({{"a", 1}});
  withAttribute.push_back(PathStep{"b", -1, PathStep::Attribute});
  EXPECT_EQ(matchPath(parsePath("a/@b"), withAttribute), 2);
  EXPECT_EQ(matchPath(parsePath("a/b"), withAttribute), 0);
  EXPECT_EQ(matchPath(parsePath("a/@b"), elems({{"a", 1}, {"b", 1}})), 0);
  EXPECT_EQ(matchPath(PathSteps(), abc), 1);
}

// The comparison written as a plain recursion, to check the automaton against.
int referenceMatch(const PathSteps& p, const PathSteps& q, std::size_t i, std::size_t j) {
  // The end of the path is tested first: pattern steps left over at that point give 0, so "a/b//"
  // does not match a/b itself.
  if (j == q.size()) return i == p.size() ? 2 : 0;
  if (i == p.size()) return 1;
  if (p[i].kind == PathStep::Descendant || q[j].kind == PathStep::Descendant) {
    // The descendant step may take this path step and stay, take it and end, or take none. For
    // "a/b//" against a/b/c, taking c and ending gives 2, while taking none gives only 1; the best
    // answer wins.
    const int a = referenceMatch(p, q, i, j + 1), b = referenceMatch(p, q, i + 1, j + 1),
              c = referenceMatch(p, q, i + 1, j);
    return (a == 2 || b == 2 || c == 2) ? 2 : (a == 1 || b == 1 || c == 1) ? 1 : 0;
  }
  // An index of -1 on either side fits every occurrence.
  const bool idx = p[i].index == -1 || q[j].index == -1 || p[i].index == q[j].index;
  if (!idx || p[i].name != q[j].name || p[i].kind != q[j].kind) return 0;
  return referenceMatch(p, q, i + 1, j + 1);
}

TEST(XmlQueryTest, AutomatonAgreesWithRecursion) {
  // The fixed seed repeats the same pairs on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  const char* names[] = {"a", "b"};
  for (int round = 0; round < 20000; ++round) {
    PathSteps pattern, path;
    // Short lengths, at most 4 pattern and 5 path steps, keep the branching recursion cheap.
    const int pl = static_cast<int>(rng() % 5), ql = static_cast<int>(rng() % 6);
    for (int k = 0; k < pl; ++k) {
      const unsigned r = rng() % 6;
      if (r == 0)
        pattern.push_back(PathStep{"", -1, PathStep::Descendant});
      else if (r == 1)
        pattern.push_back(PathStep{names[rng() % 2], -1, PathStep::Attribute});
      else
        pattern.push_back(PathStep{names[rng() % 2], r == 2 ? 1 + static_cast<int>(rng() % 2) : -1, PathStep::Element});
    }
    for (int k = 0; k < ql; ++k) {
      // An attribute has nothing below it, so it can only be the last step of a path.
      const bool attr = k == ql - 1 && rng() % 4 == 0;
      path.push_back(PathStep{names[rng() % 2], attr ? -1 : 1 + static_cast<int>(rng() % 2),
                              attr ? PathStep::Attribute : PathStep::Element});
    }
    ASSERT_EQ(matchPath(pattern, path), referenceMatch(pattern, path, 0, 0))
        << pathToText(pattern) << " vs " << pathToText(path);
  }
}

TEST(XmlQueryTest, CompileAndSatisfied) {
  XmlQuery root;
  XmlQuery block("/a/b", 1);
  block.addChild(XmlQuery("c", 2));
  EXPECT_EQ(root.addChild(block), 0u);
  EXPECT_EQ(root.addChild(XmlQuery("a/d", 1)), 1u);
  QueryMatcher m;
  bool stop = true;
  compileQuery(root, m, stop);
  EXPECT_TRUE(stop);
  ASSERT_EQ(m.children.size(), 2u);
  // The child's steps include its parent's: "/a/b" and "c" give a/b/c.
  EXPECT_EQ(m.children[0].children[0].steps, parsePath("a/b/c"));
  EXPECT_EQ(m.children[0].children[0].parent, &m.children[0]);
  EXPECT_FALSE(isSatisfied(m));
  // A single selection without a limit is enough to turn stop false.
  root.addChild(XmlQuery("x", -1));
  QueryMatcher m2;
  compileQuery(root, m2, stop);
  EXPECT_FALSE(stop);
}

}  // namespace
