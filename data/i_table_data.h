#pragma once

#include <string_view>

// A record of a table text asset: it reads its own line.
class ITableData {
 public:
  virtual ~ITableData() = default;

  virtual int Id() const = 0;
  // Fills the record from one line whose cells are divided by any of `separators`; false rejects the line.
  virtual bool ParseData(std::string_view data, std::string_view separators = ",") = 0;
};
