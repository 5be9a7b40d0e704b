#include "Runtime/Player/InputAxis.h"

#include "Runtime/Player/InputManager.h"

InputAxis::InputAxis() = default;
InputAxis::InputAxis(const std::string& name) : m_Name(name) {}
InputAxis::~InputAxis() = default;

void InputAxis::Update() {}
void InputAxis::UpdateFrom(const InputManager&, float) {}
float InputAxis::GetValueRaw() const { return type == KeyOrMouseButton ? rawValue : value; }

void AddSubmitAndCancelAxes(InputAxes&) {}
