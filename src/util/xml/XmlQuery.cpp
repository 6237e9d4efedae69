#include "util/xml/XmlQuery.h"

#include <algorithm>

#include "util/Conversion.h"
#include "util/xml/XmlResultSet.h"

namespace vemo::util::xml {

namespace {

void compileNode(const XmlQuery& query, QueryMatcher& matcher, bool& stopWhenSatisfied) {
  const auto& children = query.getChildren();
  matcher.children.resize(children.size());
  matcher.path = query.getPath();
  matcher.maxCount = query.getMaxCount();
  for (std::size_t i = 0; i < children.size(); ++i) {
    QueryMatcher& child = matcher.children[i];
    child.steps = matcher.steps;
    const PathSteps own = parsePath(children[i].getPath());
    child.steps.insert(child.steps.end(), own.begin(), own.end());
    if (children[i].getMaxCount() == -1) stopWhenSatisfied = false;
    compileNode(children[i], child, stopWhenSatisfied);
  }
}

void linkParents(QueryMatcher& matcher) {
  for (QueryMatcher& child : matcher.children) {
    child.parent = &matcher;
    linkParents(child);
  }
}

bool stepsAgree(const PathStep& a, const PathStep& b) {
  const bool indexAgrees = a.index == -1 || b.index == -1 || a.index == b.index;
  return indexAgrees && a.name == b.name && a.kind == b.kind;
}

bool stepsAgree(const StepKey& a, const StepKey& b) {
  const bool indexAgrees = a.index == -1 || b.index == -1 || a.index == b.index;
  // A path name without a number is used by no pattern: it agrees with no pattern step.
  return indexAgrees && a.name == b.name && a.name != -1 && a.kind == b.kind;
}

template <typename Steps>
bool hasDescendant(const Steps& steps) {
  for (const auto& s : steps)
    if (s.kind == PathStep::Descendant) return true;
  return false;
}

// Adds the positions reachable without consuming a path step: a descendant step may take nothing.
template <typename Steps>
void closeOver(const Steps& pattern, std::vector<char>& states) {
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (states[i] && pattern[i].kind == PathStep::Descendant) states[i + 1] = 1;
}

// Runs the pattern as a finite automaton over the path (positions 0..n of the pattern). Before each
// path step a descendant step may take nothing; it takes the step and stays, or takes it and ends.
// 2 when the whole path leads exactly to the pattern's end (a trailing descendant step must take at
// least one element), else 1 when the pattern's end is reached with path steps left, else 0. The
// work is linear in the path for every pattern (no backtracking) and stops once no position is left.
// Without descendant steps on either side only one position is alive: a step-by-step comparison.
// Without descendant steps the first `agreed` steps may be known to agree already.
template <typename Steps>
int matchSteps(const Steps& pattern, const Steps& path, bool descendants, std::size_t agreed = 0) {
  const std::size_t n = pattern.size();
  if (!descendants) {
    if (path.size() < n) return 0;
    for (std::size_t i = agreed; i < n; ++i)
      if (!stepsAgree(pattern[i], path[i])) return 0;
    return path.size() == n ? 2 : 1;
  }
  std::vector<char> states(n + 1, 0);
  std::vector<char> next(n + 1, 0);
  states[0] = 1;
  bool prefixMatched = false;
  for (const auto& step : path) {
    closeOver(pattern, states);
    if (states[n]) prefixMatched = true;
    std::fill(next.begin(), next.end(), 0);
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
      if (!states[i]) continue;
      if (pattern[i].kind == PathStep::Descendant || step.kind == PathStep::Descendant) {
        next[i] = 1;
        next[i + 1] = 1;
        any = true;
      } else if (stepsAgree(pattern[i], step)) {
        next[i + 1] = 1;
        any = true;
      }
    }
    if (!any) return prefixMatched ? 1 : 0;
    states.swap(next);
  }
  if (states[n]) return 2;
  return prefixMatched ? 1 : 0;
}

void compileKeysOf(QueryMatcher& matcher, NameTable& names) {
  matcher.keys = compileSteps(matcher.steps, names);
  matcher.descendants = hasDescendant(matcher.keys);
  for (QueryMatcher& child : matcher.children) compileKeysOf(child, names);
}

}  // namespace

PathSteps parsePath(const std::string& path) {
  PathSteps steps;
  if (path == "/") return steps;
  std::string text = path;
  if (!text.empty() && text[0] == '/') text.erase(0, 1);
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = text.find('/', start);
    if (slash == std::string::npos) {
      // A trailing "/" adds nothing.
      if (start < text.size()) pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, slash - start));
    start = slash + 1;
  }
  for (const std::string& piece : pieces) {
    PathStep step;
    if (piece.empty()) {
      step.kind = PathStep::Descendant;
    } else if (piece[0] == '@') {
      step.kind = PathStep::Attribute;
      step.name = piece.substr(1);
    } else {
      const std::size_t open = piece.find('[');
      const std::size_t close = open == std::string::npos ? std::string::npos : piece.find(']', open + 1);
      if (close != std::string::npos) {
        step.name = piece.substr(0, open);
        step.index = vemo::util::toInt(piece.substr(open + 1, close - open - 1));
      } else {
        step.name = piece;
      }
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

std::string pathToText(const PathSteps& steps) {
  std::string out;
  for (const PathStep& s : steps) {
    if (s.kind == PathStep::Descendant)
      out += "//";
    else if (s.kind == PathStep::Attribute)
      out += "/@" + s.name;
    else if (s.index != -1)
      out += "/" + s.name + "[" + std::to_string(s.index) + "]";
    else
      out += "/" + s.name;
  }
  return out;
}

int matchPath(const PathSteps& pattern, const PathSteps& path) {
  return matchSteps(pattern, path, hasDescendant(pattern) || hasDescendant(path));
}

// Path steps of a read are elements and attributes, never descendant steps.
int matchPath(const StepKeys& pattern, const StepKeys& path) { return matchSteps(pattern, path, hasDescendant(pattern)); }

int NameTable::intern(std::string_view name) {
  const auto it = ids_.find(name);
  if (it != ids_.end()) return it->second;
  const int id = static_cast<int>(names_.size());
  names_.emplace_back(name);
  ids_.emplace(std::string_view(names_.back()), id);
  return id;
}

int NameTable::find(std::string_view name) const {
  const auto it = ids_.find(name);
  return it != ids_.end() ? it->second : -1;
}

StepKeys compileSteps(const PathSteps& steps, NameTable& names) {
  StepKeys keys;
  keys.reserve(steps.size());
  for (const PathStep& s : steps)
    keys.push_back(StepKey{s.kind == PathStep::Descendant ? -1 : names.intern(s.name), s.index, s.kind});
  return keys;
}

void compileKeys(QueryMatcher& matcher, NameTable& names) { compileKeysOf(matcher, names); }

int matchPath(const QueryMatcher& node, const StepKeys& path, std::size_t agreed) {
  return matchSteps(node.keys, path, node.descendants, node.descendants ? 0 : agreed);
}

void compileQuery(const XmlQuery& query, QueryMatcher& matcher, bool& stopWhenSatisfied) {
  compileNode(query, matcher, stopWhenSatisfied);
  linkParents(matcher);
}

namespace {

// Whether a node below `node` can match a path of at least `length` steps that begins with `path`
// (all of it, or its first `length` steps when it is longer); a node with a descendant step always
// can.
bool canMatchFrom(const QueryMatcher& node, const StepKeys& path, std::size_t length, std::size_t agreed) {
  for (const QueryMatcher& c : node.children) {
    if (c.descendants) return true;
    // The children's steps begin with the node's own: where these disagree with the path, so do
    // theirs, and where these agree, so do theirs.
    const std::size_t n = std::min(c.keys.size(), path.size());
    bool agree = true;
    for (std::size_t i = agreed; i < n && agree; ++i) agree = stepsAgree(c.keys[i], path[i]);
    if (!agree) continue;
    if (c.keys.size() >= length || canMatchFrom(c, path, length, n)) return true;
  }
  return false;
}

}  // namespace

bool canMatchAtOrBelow(const QueryMatcher& node, const StepKeys& path, std::size_t agreed) {
  return canMatchFrom(node, path, path.size(), agreed);
}

bool canMatchBelow(const QueryMatcher& node, const StepKeys& path) {
  return canMatchFrom(node, path, path.size() + 1, 0);
}

bool isSatisfied(const QueryMatcher& node) {
  if (node.parent != nullptr) {
    if (node.column == nullptr) return false;
    if (node.column->matches.size() < static_cast<std::size_t>(static_cast<unsigned>(node.maxCount))) return false;
  }
  for (const QueryMatcher& child : node.children)
    if (!isSatisfied(child)) return false;
  return true;
}

}  // namespace vemo::util::xml
