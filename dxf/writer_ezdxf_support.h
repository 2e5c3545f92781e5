// The verdict of an independent DXF reader on the writer's files: check_dxf.py (Debian's
// python3 with python3-ezdxf) loads a file strictly, audits it and reports what it found.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/sys.h"
#include "platform/testing/testing.h"

namespace dxf_writer_test {

// Debian's Python, which has python3-ezdxf (the python3 first on PATH may not).
inline constexpr const char* kPython = "/usr/bin/python3";

inline int RunPython(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {kPython};
  argv.insert(argv.end(), args.begin(), args.end());
  int code = -1;
  if (plat::sys::RunAndWait(argv, {}, &code) != 0) return -1;
  return code;
}

struct Report {
  std::string version;
  std::string load_error;
  std::vector<std::string> errors;
  std::vector<std::string> fixes;  // what the audit repaired
  std::vector<std::string> layers;
  std::vector<std::string> linetypes;
  struct Entity {
    std::string type, layer, linetype;
    int colour = 0;
    std::vector<double> n;
    std::string name;          // text or block name (UTF-8), when the entity has one
    std::vector<double> size;  // texts of the model space: width and height of their extents
  };
  std::vector<Entity> entities;
  // LINEs, TEXTs and ATTRIBs with every insert and dimension expanded (by ezdxf).
  std::vector<Entity> flat;
  std::map<std::string, std::vector<Entity>> blocks;  // by block name
  // Extents of the model space's shapes (min x, min y, max x, max y); empty without any.
  std::vector<double> extents;

  std::vector<Entity> OfType(const std::string& type) const {
    std::vector<Entity> out;
    for (const Entity& e : entities) {
      if (e.type == type) out.push_back(e);
    }
    return out;
  }
  bool HasLayer(const std::string& name) const {
    return std::find(layers.begin(), layers.end(), name) != layers.end();
  }
};

inline std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream s(line);
  std::string field;
  while (std::getline(s, field, '\t')) fields.push_back(field);
  return fields;
}

// Runs the checker on a file and reads its report.
inline Report Check(const std::string& dxf, const std::string& report_path) {
  EXPECT_EQ(
      RunPython({plat::testing::SourcePath("dxf/testdata/writer/check_dxf.py"), dxf, report_path}),
      0);
  Report r;
  std::stringstream in(plat::testing::ReadFileOrEmpty(report_path));
  std::string line;
  std::vector<Report::Entity>* list = &r.entities;   // where "bentity" lines go
  std::vector<Report::Entity>* list_last = nullptr;  // where the last entity went
  while (std::getline(in, line)) {
    const std::vector<std::string> f = SplitTabs(line);
    if (f.empty()) continue;
    const std::string rest = f.size() > 1 ? line.substr(f[0].size() + 1) : "";
    if (f[0] == "version") r.version = rest;
    if (f[0] == "load_error") r.load_error = rest;
    if (f[0] == "error") r.errors.push_back(rest);
    if (f[0] == "fix") r.fixes.push_back(rest);
    if (f[0] == "extents") {
      for (size_t i = 1; i < f.size(); ++i) r.extents.push_back(std::strtod(f[i].c_str(), nullptr));
    }
    if (f[0] == "layer") r.layers.push_back(rest);
    if (f[0] == "linetype") r.linetypes.push_back(rest);
    if (f[0] == "block" && f.size() >= 2) list = &r.blocks[f[1]];
    if (f[0] == "size" && list_last != nullptr && !list_last->empty()) {
      for (size_t i = 1; i < f.size(); ++i) {
        list_last->back().size.push_back(std::strtod(f[i].c_str(), nullptr));
      }
    }
    if (f[0] == "name" && list_last != nullptr && !list_last->empty()) {
      list_last->back().name = rest;
    }
    if ((f[0] == "entity" || f[0] == "bentity" || f[0] == "flat") && f.size() >= 5) {
      Report::Entity e{f[1], f[2], f[3], std::atoi(f[4].c_str()), {}, {}, {}};
      for (size_t i = 5; i < f.size(); ++i) e.n.push_back(std::strtod(f[i].c_str(), nullptr));
      std::vector<Report::Entity>* into = f[0] == "entity" ? &r.entities : list;
      if (f[0] == "flat") into = &r.flat;
      into->push_back(e);
      list_last = into;
    }
  }
  return r;
}

inline void ExpectNumbers(const Report::Entity& e, const std::vector<double>& expected,
                          double tolerance = 1e-9) {
  ASSERT_EQ(e.n.size(), expected.size()) << e.type;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(e.n[i], expected[i], tolerance) << e.type << " number " << i;
  }
}

}  // namespace dxf_writer_test
