// Helpers for building small models in tests.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "model/Orv.Pascal.Model.h"

namespace quillon {

/// Every line followed by CR LF.
inline std::string crlfLines(std::initializer_list<std::string> lines) {
  // An empty list gives an empty string, and the last line also gets its CR LF.
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

struct ParamRow {
  const char* name;
  const char* type;
  TDir dir = TDir::none;
};

// Each row becomes a non-static parameter of a list named params, in row order.
inline std::unique_ptr<TParamList> makeParams(std::initializer_list<ParamRow> rows) {
  auto params = std::make_unique<TParamList>("params");
  for (const ParamRow& row : rows)
    TVariable::Create(params.get(), row.name, false, row.type, row.dir, false, "");
  return params;
}

/// A routine with a body of the given lines (none: a declaration only).
inline std::unique_ptr<TRoutine> makeRoutine(const std::string& name, const std::string& returnType,
                                             std::initializer_list<ParamRow> params,
                                             std::initializer_list<std::string> body = {}) {
  // The routine has no owner and starts as rtDelay; its return type then decides between procedure
  // and function.
  auto routine = TRoutine::Create(nullptr, name, TRoutineType::rtDelay, returnType, "",
                                  makeParams(params), nullptr, nullptr, 0);
  // With no body lines no implementation child is made, so the routine prints as a declaration
  // only.
  if (body.size())
    routine->FimplCode =
        routine->createChild<TMethodImplCode>("implCode:" + name, std::vector<std::string>(body));
  return routine;
}

/// A field of `cls` in `zone`.
inline TVariable* addField(TClassDef* cls, TVisibilityZone* zone, const std::string& name,
                           const std::string& type, bool isStatic = false, bool isConst = false,
                           const std::string& value = "") {
  // Const fields get direction in. Zone and place are set after creation, since DoCreate takes
  // neither.
  TVariable* field = TVariable::DoCreate(cls->FFieldList, "", name, isConst, type,
                                         isConst ? TDir::in : TDir::none, isStatic, value);
  field->Zone = zone;
  field->FPlace = vpField;
  return field;
}

}  // namespace quillon
