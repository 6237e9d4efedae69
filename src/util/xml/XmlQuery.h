#pragma once
// The selection language of the XML result-set reader: a tree of relative path selections, path
// texts parsed into steps, the matcher tree compiled for one read and the path comparison.
//
// Path syntax: "/" alone is the root; pieces are cut at "/" (one leading "/" is dropped, a trailing
// one adds nothing); an empty piece ("//") is a descendant step matching zero or more elements;
// "@name" an attribute step; "name[n]" the n-th element of that name among its siblings (from 1);
// "name" any occurrence.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Numbers for the names of one read (elements, attributes, pattern steps), so that steps compare
// as numbers. The numbers stay valid as long as the table lives; names are never removed.
class NameTable {
 public:
  NameTable() = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;
  // The name's number, given out now if the name is new.
  int intern(std::string_view name);
  // The name's number, -1 when it has none.
  int find(std::string_view name) const;
  std::size_t size() const { return names_.size(); }

 private:
  std::deque<std::string> names_;  // stable storage for the keys
  std::unordered_map<std::string_view, int> ids_;
};

// A path step with its name as a number of a NameTable (-1: a name no pattern uses).
struct StepKey {
  int name = -1;
  int index = -1;
  int kind = PathStep::Element;
};
using StepKeys = std::vector<StepKey>;

StepKeys compileSteps(const PathSteps& steps, NameTable& names);
// matchPath over numbered steps; the path holds no descendant steps.
int matchPath(const StepKeys& pattern, const StepKeys& path);

struct QueryMatcher {
  PathSteps steps;
  StepKeys keys;             // `steps` numbered by the read's name table (see compileKeys)
  bool descendants = false;  // whether `keys` holds a descendant step
  std::string path;
  // `path` as the columns of the read's results hold it: made once per read, shared by them.
  std::shared_ptr<const std::string> columnPath;
  int maxCount = -1;
  std::vector<QueryMatcher> children;
  XmlResultColumn* column = nullptr;  // not owned: the column that receives this node's matches
  QueryMatcher* parent = nullptr;
};

// Compiles the query tree into `matcher`; clears `stopWhenSatisfied` when a node other than the
// root has no limit. The matcher tree must not be copied or moved afterwards (parent links).
void compileQuery(const XmlQuery& query, QueryMatcher& matcher, bool& stopWhenSatisfied);

// Numbers the steps of every node of a compiled matcher tree.
void compileKeys(QueryMatcher& matcher, NameTable& names);
// matchPath of the node's numbered steps against the path. `agreed` of its first steps may be
// known to agree with the path already (those of its parent, when the parent's steps, all of them
// without a descendant step, agree): they are not compared again. A node with a descendant step
// is always matched whole.
int matchPath(const QueryMatcher& node, const StepKeys& path, std::size_t agreed = 0);

bool isSatisfied(const QueryMatcher& node);
// Whether a node below `node` (its children and theirs) can match the path or a path below it; a
// node with a descendant step always can.
// `agreed` of the node's first steps are known to agree with the path (its children's steps begin
// with the node's own).
bool canMatchAtOrBelow(const QueryMatcher& node, const StepKeys& path, std::size_t agreed = 0);
// Whether a node below `node` can match a path below the path (one or more steps beginning with
// it); a node with a descendant step always can.
bool canMatchBelow(const QueryMatcher& node, const StepKeys& path);

}  // namespace vemo::util::xml
