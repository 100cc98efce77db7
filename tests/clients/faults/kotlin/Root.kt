data class Owner(
    val login: String
)

data class Root(
    val id: String,
    val name: String,
    val tags: List<String>,
    val note: Any? = null,
    val owner: Owner
)
