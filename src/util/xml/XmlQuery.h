#pragma once
// The selection language of the XML result-set reader: a tree of relative path selections, path
// texts parsed into steps, the matcher tree compiled for one read and the path comparison.
//
// Path syntax: "/" alone is the root; pieces are cut at "/" (one leading "/" is dropped, a trailing
// one adds nothing); an empty piece ("//") is a descendant step matching zero or more elements;
// "@name" an attribute step; "name[n]" the n-th element of that name among its siblings (from 1);
// "name" any occurrence.
#include <string>
#include <vector>

namespace vemo::util::xml {

struct XmlResultColumn;

class XmlQuery {
 public:
  XmlQuery() : path("/"), maxCount(-1) {}
  XmlQuery(const std::string& path, int maxCount) : path(path), maxCount(maxCount) {}
  // A root with a single child.
  explicit XmlQuery(const std::string& childPath) : XmlQuery() { addChild(XmlQuery(childPath, -1)); }
  explicit XmlQuery(const XmlQuery* child) : XmlQuery() {
    if (child != nullptr) addChild(*child);
  }

  // Appends a copy; returns its index, which is the child's column index at its level.
  std::size_t addChild(const XmlQuery& child) {
    children.push_back(child);
    return children.size() - 1;
  }
  const std::string& getPath() const { return path; }
  int getMaxCount() const { return maxCount; }
  const std::vector<XmlQuery>& getChildren() const { return children; }

 private:
  std::vector<XmlQuery> children;
  std::string path;
  int maxCount;
};

struct PathStep {
  enum Kind { Element = 0, Attribute = 1, Descendant = 2 };
  std::string name;
  int index = -1;  // -1: any occurrence
  int kind = Element;
  bool operator==(const PathStep& o) const { return name == o.name && index == o.index && kind == o.kind; }
};

using PathSteps = std::vector<PathStep>;

// Throws the conversion library's bad-cast error for an index that is no integer.
PathSteps parsePath(const std::string& path);
std::string pathToText(const PathSteps& steps);

// 2: the pattern matches the whole path; 1: the pattern is used up while the path goes on (the
// current element lies inside a match); 0: otherwise.
int matchPath(const PathSteps& pattern, const PathSteps& path);

struct QueryMatcher {
  PathSteps steps;
  std::string path;
  int maxCount = -1;
  std::vector<QueryMatcher> children;
  XmlResultColumn* column = nullptr;  // not owned: the column that receives this node's matches
  QueryMatcher* parent = nullptr;
};

// Compiles the query tree into `matcher`; clears `stopWhenSatisfied` when a node other than the
// root has no limit. The matcher tree must not be copied or moved afterwards (parent links).
void compileQuery(const XmlQuery& query, QueryMatcher& matcher, bool& stopWhenSatisfied);

bool isSatisfied(const QueryMatcher& node);

}  // namespace vemo::util::xml
