data class Entry(
    val name: String
)

typealias Root = Map<String, Entry>
