namespace herocity {
const char* EngineVersion() { return "0.1"; }
}  // namespace herocity
